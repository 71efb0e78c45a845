#include "shell/FrameworkExports.h"
#include "shell/ModuleExports.h"
#include "shell/ModuleLifetime.h"
#include "shell/ServiceLink.h"

#include "platform/Library.h"
#include "platform/SysString.h"
#include "platform/TApplication.h"
#include "platform/WindowClass.h"

#include "tests/common/TestHost.h"
#include "tests/common/TestSupport.h"

#include "host/services/TServiceFactory.h"

#include <QDir>

#include <gtest/gtest.h>

#include <stdexcept>

namespace {

QString callGetServiceClass(const QString& name, qint32* result)
{
    BSTR n = platform::toBSTR(name);
    BSTR error = platform::toBSTR(QStringLiteral("stale"));
    *result = GetServiceClass_50F165E61988(n, &error);
    const QString text = platform::fromBSTR(error);
    SysFreeString(error);
    SysFreeString(n);
    return text;
}

void servicesInit(const QString& params)
{
    BSTR p = platform::toBSTR(params);
    ServicesInit_50F165E61988(p);
    SysFreeString(p);
}

QStringList gTrail;

} // namespace

TEST(FrameworkExports, ServicesInitTakesOnlyTheWholeServiceDllItem)
{
    servicesInit(QStringLiteral("SERVICEDLL=/opt/host/libsvc.so;X=1"));
    EXPECT_EQ(ServiceLibraryPath(), QStringLiteral("/opt/host/libsvc.so"));
    EXPECT_EQ(ServiceLibraryFolder(), QStringLiteral("/opt/host/"));

    // Names that merely end in SERVICEDLL, whatever comes before it and wherever they stand.
    for (const char* params :
         {"MYSERVICEDLL=/a/wrong.so;SERVICEDLL=/b/right.so", "XSERVICEDLL=/a/wrong.so;SERVICEDLL=/b/right.so",
          "Y=1;ASERVICEDLL=/a/wrong.so;SERVICEDLL=/b/right.so", "Y=1;_SERVICEDLL=/a/wrong.so;SERVICEDLL=/b/right.so"}) {
        servicesInit(QString::fromLatin1(params));
        EXPECT_EQ(ServiceLibraryPath(), QStringLiteral("/b/right.so")) << params;
        EXPECT_EQ(ServiceLibraryFolder(), QStringLiteral("/b/")) << params;
    }
    servicesInit(QStringLiteral("XSERVICEDLL=/a/wrong.so"));
    EXPECT_TRUE(ServiceLibraryPath().isEmpty());

    // The value is raw and the name's case counts, as the host writes it.
    servicesInit(QStringLiteral("servicedll=/c/x.so;SERVICEDLL=C:\\host\\svc&eq%.dll"));
    EXPECT_EQ(ServiceLibraryPath(), QStringLiteral("C:\\host\\svc&eq%.dll"));
    EXPECT_EQ(ServiceLibraryFolder(), QStringLiteral("C:\\host\\"));

    servicesInit(QStringLiteral("X=1"));
    EXPECT_TRUE(ServiceLibraryPath().isEmpty());
    EXPECT_TRUE(ServiceLibraryFolder().isEmpty());
    FinalizeFrameworkExports();
}

TEST(FrameworkExports, InitialisersRunInOrderFinalisersInReverseAndFailuresStayInside)
{
    gTrail.clear();
    RegisterServiceProcs([] { gTrail << QStringLiteral("init1"); }, [] { gTrail << QStringLiteral("final1"); });
    RegisterServiceProcs([] { throw std::runtime_error("boom"); }, [] { throw std::runtime_error("boom"); });
    RegisterServiceProcs(nullptr, nullptr);
    RegisterServiceProcs([] { gTrail << QStringLiteral("init3"); }, [] { gTrail << QStringLiteral("final3"); });

    servicesInit(QStringLiteral("SERVICEDLL=/x/y.so"));
    ServicesFinal_50F165E61988();
    EXPECT_EQ(gTrail, (QStringList{QStringLiteral("init1"), QStringLiteral("init3"), QStringLiteral("final3"),
                                   QStringLiteral("final1")}));
    FinalizeFrameworkExports();
    EXPECT_TRUE(GetServiceInitList().empty());
    gTrail.clear();
    ServicesFinal_50F165E61988();
    EXPECT_TRUE(gTrail.isEmpty());
}

TEST(FrameworkExports, SetAppHandleTwiceRestoresTheFirstHandleAtUnload)
{
    platform::Application()->SetHandle(0x1111);
    SetAppHandle_50F165E61988(0x2222);
    EXPECT_EQ(platform::Application()->Handle(), HWND(0x2222));
    SetAppHandle_50F165E61988(0x3333);
    EXPECT_EQ(platform::Application()->Handle(), HWND(0x3333));
    FinalizeFrameworkExports();
    EXPECT_EQ(platform::Application()->Handle(), HWND(0x1111));

    // Without the export, unload leaves the handle alone.
    platform::Application()->SetHandle(0x4444);
    FinalizeFrameworkExports();
    EXPECT_EQ(platform::Application()->Handle(), HWND(0x4444));
}

TEST(FrameworkExports, UnlinkedModuleAnswersEveryServiceClassWithZero)
{
    testsupport::NoServiceLibrary unlinked;
    ASSERT_FALSE(IsServiceLibraryLinked());
    EXPECT_EQ(GetServiceFactory(), nullptr);
    qint32 result = -1;
    EXPECT_EQ(callGetServiceClass(QStringLiteral("TaxService"), &result), QStringLiteral("TaxService服务不存在或尚未注册！"));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(GetServiceClassRegistry(), nullptr);
}

TEST(ServiceLink, FindsTheFactoryThroughTheServiceLibraryClass)
{
    testsupport::TestHost host;
    ASSERT_TRUE(IsServiceLibraryLinked());
    auto factory = GetServiceFactory();
    ASSERT_NE(factory, nullptr);
    EXPECT_EQ(factory, std::static_pointer_cast<IServiceFactory>(host.factory()));
    EXPECT_NE(factory->GetDebugger(), nullptr);

    // A linked module asks the host's list factory for its registry, which stays empty.
    host.factory()->ClearCalls();
    qint32 result = -1;
    EXPECT_EQ(callGetServiceClass(QStringLiteral("Any"), &result), QStringLiteral("Any服务不存在或尚未注册！"));
    EXPECT_EQ(result, 0);
    EXPECT_TRUE(host.factory()->Calls().contains(QStringLiteral("GetListFactory")));
    EXPECT_NE(GetServiceClassRegistry(), nullptr);

    UnloadServiceLibrary();
    EXPECT_FALSE(IsServiceLibraryLinked());
    EXPECT_EQ(GetServiceFactory(), nullptr);
    FinalizeFrameworkExports();
}
