// What the host keeps of a registration: a company registered by the wizard stays open until the
// wizard's last step is saved.
#include "tests/host/CompanyStoreSession.h"

#include <gtest/gtest.h>

namespace {

class RegistrationState : public CompanyStoreSession
{
};

TEST_F(RegistrationState, IsKeptByTheStoreUntilFinishedAndGoesWithTheCompany)
{
    auto a = add(QStringLiteral("A1"));
    auto b = add(QStringLiteral("B1"));
    EXPECT_EQ(store()->GetRegistrationOpen(a), 0) << "registered, but not by the wizard";
    ASSERT_EQ(store()->SetRegistrationOpen(a, true), 0);
    ASSERT_EQ(store()->SetRegistrationOpen(a, true), 0) << "a second mark is the same mark";
    EXPECT_EQ(store()->GetRegistrationOpen(a), 1);
    EXPECT_EQ(store()->GetRegistrationOpen(b), 0);

    // The next start of the host reads it from the database.
    const qint32 id = a->GetId();
    Restart();
    auto again = std::dynamic_pointer_cast<TKjywrInfo>(store()->NewKjywrInfo());
    again->LoadById(id);
    EXPECT_EQ(store()->GetRegistrationOpen(again), 1);
    ASSERT_EQ(store()->SetRegistrationOpen(again, false), 0);
    EXPECT_EQ(store()->GetRegistrationOpen(again), 0);

    // A record without an id is never open and cannot be marked.
    const auto blank = store()->NewKjywrInfo();
    EXPECT_EQ(store()->GetRegistrationOpen(blank), 0);
    EXPECT_EQ(store()->GetRegistrationOpen(nullptr), 0);
    EXPECT_EQ(store()->SetRegistrationOpen(blank, true), -1);
    EXPECT_FALSE(store()->lastError().isEmpty());

    // Deleting the company deletes its mark.
    ASSERT_EQ(store()->SetRegistrationOpen(again, true), 0);
    companies()->DeleteCompany(again);
    EXPECT_EQ(companies()->GetLastError()->GetMessage(), QString());
    EXPECT_EQ(store()->GetRegistrationOpen(again), 0) << "the record keeps its old id";
}

} // namespace
