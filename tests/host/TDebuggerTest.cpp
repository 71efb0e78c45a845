// The host's log: one line a call, its message and its data each cut to a bound with the length
// they had.

#include "host/services/TDebugger.h"
#include "tests/common/TestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct TLengthRow
{
    const char* label;
    qsizetype textChars;
    qsizetype dataChars;
    QString textShown; // after the kind and a blank
    QString dataShown; // after " | ", empty for no data
};

void PrintTo(const TLengthRow& row, std::ostream* os)
{
    *os << row.label;
}

// A text of count characters with a surrogate pair at 4095 and 4096, across the bound, when it is
// that long, else at its end.
QString textOf(qsizetype count)
{
    QString text(count, u'甲');
    if (count >= 2)
        text.replace(qMin<qsizetype>(count - 2, 4095), 2, QStringLiteral("😀"));
    return text;
}

class TDebuggerLine : public ::testing::TestWithParam<TLengthRow>
{
};

} // namespace

TEST_P(TDebuggerLine, KeepsEachPartUpToItsBound)
{
    const TLengthRow& row = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("qvhost.log"));
    {
        TDebugger debugger(file);
        debugger.LogError(textOf(row.textChars), textOf(row.dataChars), 0);
    }
    const QString log = QString::fromUtf8(testsupport::readBytes(file));
    ASSERT_TRUE(log.endsWith(u'\n'));
    const QString line = log.chopped(1);
    ASSERT_FALSE(line.contains(u'\n'));
    const qsizetype start = line.indexOf(QStringLiteral(" ERROR ")) + 7;
    ASSERT_GT(start, 7);
    const QString expected =
        row.dataShown.isEmpty() ? row.textShown : row.textShown + QStringLiteral(" | ") + row.dataShown;
    EXPECT_EQ(line.mid(start).size(), expected.size());
    EXPECT_TRUE(line.mid(start) == expected) << line.right(120).toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Lengths, TDebuggerLine,
    ::testing::Values(TLengthRow{"AtTheBound", 4096, 0, textOf(4096), QString()},
                      TLengthRow{"OnePast", 4097, 0, textOf(4097).left(4095) + QStringLiteral("…(4097 characters)"),
                                 QString()},
                      TLengthRow{"DataAtTheBound", 3, 4096, textOf(3), textOf(4096)},
                      TLengthRow{"DataOnePast", 3, 5'000'000, textOf(3),
                                 textOf(4097).left(4095) + QStringLiteral("…(5000000 characters)")}),
    [](const ::testing::TestParamInfo<TLengthRow>& info) { return std::string(info.param.label); });

// A named pipe in the log's place: a line is dropped at once instead of waiting for a reader.
TEST(TDebugger, APipeInPlaceOfTheLogBlocksNothing)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("qvhost.log"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(file).constData(), 0600), 0);
    auto debugger = std::make_shared<TDebugger>(file);
    auto written = std::async(std::launch::async, [debugger] { debugger->WriteHostLine(QStringLiteral("a line")); });
    const bool returned = written.wait_for(std::chrono::seconds(10)) == std::future_status::ready;
    if (!returned) {
        // A reader that opens and goes lets the blocked writer on.
        const int reader = ::open(QFile::encodeName(file).constData(), O_RDONLY | O_NONBLOCK);
        written.wait();
        if (reader >= 0)
            ::close(reader);
    }
    EXPECT_TRUE(returned) << "the line waited for a reader of the pipe";
}
