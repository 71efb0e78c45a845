/*
 * Drives the host's UI service both unattended, where scripted answers and records stand in for
 * windows, and interactive, where real Qt boxes and pickers open. A modal call blocks its caller,
 * so those tests start a polling timer first; the timer runs inside the window's own event loop,
 * copies out what is shown and closes the window, and the checks follow once the call has
 * returned. Calls are made through the interface or through the concrete service, and the records
 * are read back from the concrete one. The session fixture supplies the access object and a
 * temporary folder.
 */
#include "tests/host/HostSession.h"

#include "host/services/TGlobalAccess.h"
#include "host/services/ui/HostUi.h"
#include "host/services/ui/TFileViewer.h"
#include "host/services/ui/TMessageService.h"
#include "host/services/ui/TUIService.h"

#include "platform/Gbk.h"
#include "shell/intf/HostIntf.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeView>
#include <QWidget>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using TUIServiceTest = HostSession;

// One row of the viewer test. The bytes decide whether the file is written, and the same emptiness
// test later gives the expected fileFound, so a row cannot describe a file that exists but is
// empty.
struct ResultFileCase
{
    const char* name;
    QByteArray bytes; // empty: no file at all
    QString text;
};

// GoogleTest finds this by argument-dependent lookup. Without it a failing parameter would be
// printed as a raw byte dump of the struct.
void PrintTo(const ResultFileCase& c, std::ostream* os)
{
    *os << c.name;
}

// Must stay above the table: objects in one source file are initialised in order of definition,
// and the rows copy this text. The line break in it means the content check also covers how the
// viewer keeps new lines.
const QString resultText = QStringLiteral("企业信息获取失败：\n纳税人识别号不存在。");

// The first two rows hold the same text in different encodings and expect the same result, so the
// viewer has to tell UTF-8 from GBK by the content alone.
const ResultFileCase resultFileCases[] = {
    {"Utf8", resultText.toUtf8(), resultText},
    {"Gbk", gbk::fromUnicode(resultText), resultText},
    {"Missing", QByteArray(), QString()},
};

// TEST_P needs a fixture that is both a test and a parameter source, so the session is joined with
// WithParamInterface rather than replaced by TestWithParam.
class TFileViewerFile : public HostSession, public ::testing::WithParamInterface<ResultFileCase>
{
};

// Closes any modal box that opens and notes it: a test must never wait on one.
struct ModalGuard
{
    ModalGuard()
    {
        // The timer can only fire while an event loop runs. A modal box runs one, so a box that
        // would block the test is closed after two seconds and the blocked call returns. If no box
        // opens, the guard goes out of scope with sawModal still false.
        QTimer::singleShot(2000, &context, [this] {
            if (auto* w = QApplication::activeModalWidget()) {
                sawModal = true;
                w->close();
            }
        });
    }
    QObject context; // ends the timer with the guard
    bool sawModal = false;
};

// Every Interval ms until Answer says it answered: Answer with the visible modal window of type T.
template <class T, class F>
void watchModal(QTimer& Watch, int Interval, F Answer)
{
    // Answer is copied into the connection but usually captures the test's locals by reference, so
    // the timer has to be stopped or destroyed before those locals go. The timer itself is held by
    // reference, to be stopped from its own tick.
    QObject::connect(&Watch, &QTimer::timeout, [&Watch, Answer] {
        // With no modal window, or one of another type, the cast gives null and the tick does
        // nothing.
        auto* window = qobject_cast<T*>(QApplication::activeModalWidget());
        // The order of the conditions matters: Answer sees only a window that exists and is
        // visible. When it returns false the polling goes on, which lets a caller wait for content
        // that is not loaded yet.
        if (window && window->isVisible() && Answer(window))
            Watch.stop();
    });
    Watch.start(Interval);
}

// What a host box showed, and the button clicked to answer it.
struct TShownBox
{
    // Values are copied out while the box is open, because the checks run after the call has
    // returned and the box may be gone by then.
    bool seen = false;
    QString title;
    QStringList buttons;
    Qt::WindowFlags flags;
    bool fixedSize = false;
};

// One row: the call that opens the box, what the user should see, the button to click and the
// result that click should give.
struct BoxCase
{
    const char* name;
    std::function<bool(TUIService&)> call; // the answer; ShowMessage answers true
    QString title;
    // The order in the row does not matter, since both lists are sorted before they are compared.
    QStringList buttons; // as the user reads them
    QString click;
    bool answer;
};

void PrintTo(const BoxCase& c, std::ostream* os)
{
    *os << c.name;
}

// ShowMessage returns nothing, so its row supplies a fixed true to fit the common signature. The
// two Confirm rows ask the same question and differ only in the button clicked, which ties the
// answer to the click.
const BoxCase boxCases[] = {
    {"Message",
     [](TUIService& ui) {
         ui.ShowMessage(QStringLiteral("请选择需要删除的企业。"));
         return true;
     },
     QStringLiteral("提示"),
     {QStringLiteral("确定")},
     QStringLiteral("确定"),
     true},
    {"ConfirmedWithOk",
     [](TUIService& ui) { return ui.Confirm(QStringLiteral("确认删除所选企业吗？")); },
     QStringLiteral("确认"),
     {QStringLiteral("确定"), QStringLiteral("取消")},
     QStringLiteral("确定"),
     true},
    {"RefusedWithCancel",
     [](TUIService& ui) { return ui.Confirm(QStringLiteral("确认删除所选企业吗？")); },
     QStringLiteral("确认"),
     {QStringLiteral("确定"), QStringLiteral("取消")},
     QStringLiteral("取消"),
     false},
};

class TUIServiceBox : public HostSession, public ::testing::WithParamInterface<BoxCase>
{
};

} // namespace

TEST_P(TUIServiceBox, SpeaksChineseAndHasNoMinimiseOrMaximiseButton)
{
    // The standard button texts come from Qt's own translation file. Where it is not installed the
    // Chinese captions cannot appear, so the test is skipped instead of failing over the machine's
    // setup.
    const QString translation =
        QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath(QStringLiteral("qtbase_zh_CN.qm"));
    if (!QFile::exists(translation))
        GTEST_SKIP() << "Qt's Chinese translation " << translation.toStdString()
                     << " is missing (Debian package qt6-translations-l10n)";
    const auto& c = GetParam();
    auto ui = access->UIService();
    // Both switches are needed. Interactive mode alone still answers from the script when there is
    // no screen, as InteractiveWithoutAScreenStillAnswersAsScripted shows.
    access->SetInteractive(true);
    ui->SetWindowsWithoutScreen(true);

    TShownBox shown;
    QTimer watch;
    watchModal<QMessageBox>(watch, 10, [&](QMessageBox* box) {
        shown.seen = true;
        shown.title = box->windowTitle();
        shown.flags = box->windowFlags();
        // Equal minimum and maximum sizes are how Qt expresses a window the user cannot resize.
        shown.fixedSize = box->minimumSize() == box->maximumSize();
        // The button is only remembered in the loop and clicked after it, so that all captions are
        // collected before the click ends the box.
        QAbstractButton* toClick = nullptr;
        for (QAbstractButton* b : box->buttons()) {
            shown.buttons << b->text();
            if (b->text() == c.click)
                toClick = b;
        }
        // A box without the button asked for is closed all the same: the test must not hang.
        if (toClick)
            toClick->click();
        else
            box->reject();
        return true;
    });
    // Blocks in the box's event loop until a tick of the watch answers it, so everything in shown
    // has been filled in by the time this returns.
    const bool answer = c.call(*ui);
    // Needed when no box appeared: the watch is then still running, and its callback refers to
    // locals of this test.
    watch.stop();

    // Stops here, since every later check would otherwise compare default values and hide the real
    // cause.
    ASSERT_TRUE(shown.seen) << "no box was shown";
    EXPECT_EQ(shown.title.toStdString(), c.title.toStdString());
    QStringList buttons = shown.buttons;
    QStringList expected = c.buttons;
    // Button order depends on the platform's style, so only the set of captions is compared.
    buttons.sort();
    expected.sort();
    EXPECT_EQ(buttons.join(u' ').toStdString(), expected.join(u' ').toStdString());
    EXPECT_FALSE(shown.flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(shown.flags & Qt::WindowMaximizeButtonHint);
    // Without the customise hint the platform picks the title bar's buttons itself.
    EXPECT_TRUE(shown.flags & Qt::CustomizeWindowHint);
    EXPECT_TRUE(shown.flags & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(shown.fixedSize) << "a box that can be resized can be maximised";
    EXPECT_EQ(answer, c.answer);
    // A box answered by a click is recorded just like a scripted one, and exactly once.
    EXPECT_EQ(ui->Messages().size(), 1);
}

// The row's name becomes the last part of the test name, so it must be unique in the table and
// made of letters and digits only.
INSTANTIATE_TEST_SUITE_P(Table, TUIServiceBox, ::testing::ValuesIn(boxCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A message that quotes a huge stored text shows its start, in a box that fits a screen.
TEST_F(TUIServiceTest, AHugeTextShowsItsStartInABoxThatFitsTheScreen)
{
    struct Case
    {
        const char* name;
        qsizetype length;
        // Whether the text is longer than the bound and so must be shortened.
        bool cut;
    };
    // The first two rows sit on either side of the bound, to catch an off-by-one; the last shows
    // that a text of millions of characters still gives a usable box.
    const Case cases[] = {
        {"AtTheBound", hostui::MAX_BOX_CHARS, false},
        {"OnePast", hostui::MAX_BOX_CHARS + 1, true},
        {"FiveMillion", 5'000'000, true},
    };
    auto ui = access->UIService();
    access->SetInteractive(true);
    ui->SetWindowsWithoutScreen(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The prefix is five characters long, so the whole text has exactly c.length: for the last
        // row 5 + 4,999,995 = 5,000,000.
        const QString text = QStringLiteral("企业名称：") + QString(c.length - 5, QChar(u'甲'));
        QString shown;
        int height = 0;
        QTimer watch;
        watchModal<QMessageBox>(watch, 10, [&](QMessageBox* box) {
            shown = box->text();
            height = box->height();
            box->accept();
            return true;
        });
        ui->ShowMessage(text);
        watch.stop();

        // The text is never empty, so an empty copy can only mean that the watch met no box.
        ASSERT_FALSE(shown.isEmpty()) << "no box was shown";
        // The mark that replaces the rest is two characters. A text of MAX_BOX_CHARS + 1 is
        // therefore shown with MAX_BOX_CHARS + 2, one more than it had, while a text exactly at
        // the bound is shown unchanged.
        const QString expected = c.cut ? text.left(hostui::MAX_BOX_CHARS) + QStringLiteral("……") : text;
        EXPECT_EQ(shown.size(), expected.size());
        // Compared as a plain truth value, so a mismatch does not print two huge strings; the size
        // check above gives the useful numbers.
        EXPECT_TRUE(shown == expected);
        EXPECT_LE(height, 768);
    }
}

TEST_F(TUIServiceTest, ConfirmAnswersAsScriptedThenTheDefault)
{
    auto ui = access->UIService();
    // Each Confirm takes the next answer from this list. Two are given for the first two calls, so
    // the third finds the list used up and gets the default, which is false until it is changed
    // below.
    ui->SetNextConfirmAnswers({true, false});
    auto intf = access->GetUIService();
    EXPECT_TRUE(intf->Confirm(QStringLiteral("确认删除所选企业吗？")));
    EXPECT_FALSE(intf->Confirm(QStringLiteral("软件设置还未完成，是否确认要退出系统？")));
    EXPECT_FALSE(intf->Confirm(QStringLiteral("第三次")));
    ui->SetDefaultConfirmAnswer(true);
    EXPECT_TRUE(intf->Confirm(QStringLiteral("第四次"), 3));

    // The calls went through the interface but the records are read from the concrete service, so
    // this also shows that both lead to the same object.
    const auto messages = ui->Messages();
    ASSERT_EQ(messages.size(), 4);
    const bool answers[] = {true, false, false, true};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(messages[i].kind, TUIMessage::Confirmation);
        EXPECT_EQ(messages[i].answer, answers[i]) << i;
    }
    // The second argument of Confirm is kept with the record.
    EXPECT_EQ(messages[3].flags, 3);
    EXPECT_EQ(messages[0].text, QStringLiteral("确认删除所选企业吗？"));
}

TEST_F(TUIServiceTest, MessagesAreRecordedInOrderWithConfirmations)
{
    auto intf = access->GetUIService();
    intf->ShowMessage(QStringLiteral("请选择需要删除的企业。"));
    intf->Confirm(QStringLiteral("确认删除所选企业吗？"));
    intf->ShowMessage(QStringLiteral("不能删除当前登录的企业。"), 0);
    auto ui = access->UIService();
    // Messages and confirmations share one list in call order; the kind is what tells them apart.
    EXPECT_EQ(ui->MessageTexts(),
              (QStringList{QStringLiteral("请选择需要删除的企业。"), QStringLiteral("确认删除所选企业吗？"),
                           QStringLiteral("不能删除当前登录的企业。")}));
    EXPECT_EQ(ui->Messages()[0].kind, TUIMessage::Message);
    EXPECT_EQ(ui->Messages()[1].kind, TUIMessage::Confirmation);
    ui->ClearMessages();
    EXPECT_TRUE(ui->Messages().isEmpty());
}

TEST_F(TUIServiceTest, InteractiveWithoutAScreenStillAnswersAsScripted)
{
    access->SetInteractive(true);
    auto ui = access->UIService();
    EXPECT_TRUE(ui->IsInteractive());
    ui->SetNextConfirmAnswers({true});
    // Set up before the calls, so that if one of them did open a box, the box's event loop would
    // run the guard's timer and the test could go on to fail rather than hang.
    ModalGuard guard;
    ui->ShowMessage(QStringLiteral("提示"));
    EXPECT_TRUE(ui->Confirm(QStringLiteral("继续？")));
    QString folder;
    ui->SelectDirectory(folder);
    ui->FileViewer()->ShowResult(QStringLiteral("/nonexistent"), QStringLiteral("关闭"), QStringLiteral("验证失败"));
    EXPECT_FALSE(guard.sawModal);
    // Only the message and the confirmation count here; the folder choice and the file view do not
    // enter this list.
    EXPECT_EQ(ui->Messages().size(), 2);
}

TEST_F(TUIServiceTest, SelectDirectoryGivesTheScriptedFolderThenCancels)
{
    auto ui = access->UIService();
    const QString chosen = dir.filePath(QStringLiteral("backup"));
    // One folder for two calls: the second call finds none left and behaves as if the user had
    // cancelled.
    ui->SetNextDirectories({chosen});
    QString folder;
    access->GetUIService()->SelectDirectory(folder, QStringLiteral("选择目录"));
    EXPECT_EQ(folder, chosen);
    // The argument works both ways: it carries the starting folder in and the choice out. A
    // non-empty start shows that cancelling clears it, and that the record keeps the value passed
    // in rather than the one returned.
    folder = QStringLiteral("/tmp");
    access->GetUIService()->SelectDirectory(folder);
    EXPECT_TRUE(folder.isEmpty());

    const auto choices = ui->DirectoryChoices();
    ASSERT_EQ(choices.size(), 2);
    EXPECT_EQ(choices[0].caption, QStringLiteral("选择目录"));
    EXPECT_EQ(choices[0].answer, chosen);
    EXPECT_EQ(choices[1].dir, QStringLiteral("/tmp"));
    EXPECT_TRUE(choices[1].answer.isEmpty());
}

TEST_P(TFileViewerFile, RecordsTheFileAsItWasWhenShown)
{
    const auto& c = GetParam();
    const QString file = dir.filePath(QStringLiteral("result.txt"));
    // The inner block matters: leaving it destroys the QFile, which flushes and closes it before
    // the viewer reads the file.
    if (!c.bytes.isEmpty()) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.bytes);
    }
    auto viewer = access->GetUIService()->GetFileViewer();
    ASSERT_NE(viewer, nullptr);
    viewer->ShowResult(file, QStringLiteral("关闭"), QStringLiteral("获取企业信息"));
    // Callers delete the file right after.
    QFile::remove(file);

    // Read after the file has been deleted, so the content can only match if the viewer took its
    // copy during ShowResult.
    const auto calls = access->UIService()->FileViewer()->Calls();
    ASSERT_EQ(calls.size(), 1);
    EXPECT_EQ(calls[0].fileName, file);
    EXPECT_EQ(calls[0].button, QStringLiteral("关闭"));
    EXPECT_EQ(calls[0].title, QStringLiteral("获取企业信息"));
    EXPECT_EQ(calls[0].fileFound, !c.bytes.isEmpty());
    EXPECT_EQ(calls[0].content, c.text);
}

INSTANTIATE_TEST_SUITE_P(Table, TFileViewerFile, ::testing::ValuesIn(resultFileCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(TUIServiceTest, OneFileViewerAndOneMessageService)
{
    auto ui = access->GetUIService();
    EXPECT_EQ(ui->GetFileViewer(), ui->GetFileViewer());
    const auto messages = ui->GetMessageService();
    ASSERT_NE(messages, nullptr);
    EXPECT_EQ(messages, ui->GetMessageService());
    // The concrete pointer is converted to the interface type first, so that both sides are
    // compared as the same base address.
    EXPECT_EQ(messages.get(), static_cast<IMessageService*>(access->UIService()->MessageService().get()));
}

// The folder picker speaks Chinese whatever the machine's locale (LANG=C.UTF-8 here), and opens
// at the folder it is given, or the nearest one of it that exists.
TEST_F(TUIServiceTest, TheFolderPickerSpeaksChineseAndOpensAtTheFolderGiven)
{
    const QString translation =
        QDir(QLibraryInfo::path(QLibraryInfo::TranslationsPath)).filePath(QStringLiteral("qtbase_zh_CN.qm"));
    if (!QFile::exists(translation))
        GTEST_SKIP() << "Qt's Chinese translation is missing (Debian package qt6-translations-l10n)";
    // Hides the fixture's folder of the same name, so the picker sees a tree that holds nothing
    // but what this test makes.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString start = QDir(dir.path()).filePath(QStringLiteral("数据"));
    // Creates the start folder and one subfolder in a single step. That subfolder gives the list a
    // row whose type and date columns can be read.
    ASSERT_TRUE(QDir().mkpath(QDir(start).filePath(QStringLiteral("旧备份"))));
    auto ui = access->UIService();
    access->SetInteractive(true);
    ui->SetWindowsWithoutScreen(true);

    QString opened;
    QStringList shown;
    int ticks = 0;
    QTimer watch;
    watchModal<QFileDialog>(watch, 20, [&](QFileDialog* picker) {
        // The view may have no model yet, and then the tick is not counted. Once it has one, up to
        // 250 ticks of 20 ms, or five seconds, are allowed for the first row to arrive.
        auto* list = picker->findChild<QTreeView*>();
        // The folder is read in the background; after five seconds what is shown is taken.
        if (!list || !list->model() || (list->model()->rowCount(list->rootIndex()) == 0 && ++ticks < 250))
            return false;
        opened = picker->directory().absolutePath();
        for (QLabel* label : picker->findChildren<QLabel*>())
            shown << label->text();
        for (QAbstractButton* button : picker->findChildren<QAbstractButton*>())
            shown << button->text();
        QAbstractItemModel* model = list->model();
        for (int column = 0; column < model->columnCount(); ++column)
            shown << model->headerData(column, Qt::Horizontal).toString();
        // The row is the one subfolder. If the wait ran out with no rows, the index is invalid and
        // the cells give empty texts, so the checks below fail instead of the test crashing.
        const QModelIndex row = model->index(0, 0, list->rootIndex());
        for (int column = 0; column < model->columnCount(); ++column)
            shown << model->index(row.row(), column, list->rootIndex()).data().toString();
        // Cancelling is what lets the blocked SelectDirectory return, with an empty folder.
        picker->reject();
        return true;
    });
    // Neither dataBackup nor the folder below it exists, so the search for an existing folder has
    // to climb two levels and end at start.
    QString chosen = QDir(start).filePath(QStringLiteral("dataBackup/自动"));
    ui->SelectDirectory(chosen, QStringLiteral("选择目录"));
    watch.stop();

    EXPECT_EQ(opened.toStdString(), start.toStdString()) << "the nearest folder of the one given that exists";
    EXPECT_TRUE(chosen.isEmpty()) << "cancelled";
    // Two kinds of search follow: contains on the list needs a whole entry to match, while
    // contains on this joined string also finds a fragment inside a longer text.
    const QString all = shown.join(QLatin1Char('|'));
    EXPECT_TRUE(shown.contains(QStringLiteral("文件夹"))) << all.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("修改日期"))) << all.toStdString();
    EXPECT_TRUE(shown.contains(QStringLiteral("取消"))) << all.toStdString();
    EXPECT_FALSE(all.contains(QLatin1String("Folder"))) << all.toStdString();
    // Year first with slashes, month, day and hour of one or two digits, and minutes of exactly
    // two. The anchors make the whole cell match, so extra words around the date are refused.
    const QRegularExpression chineseDate(QStringLiteral("^\\d{4}/\\d{1,2}/\\d{1,2} \\d{1,2}:\\d{2}$"));
    EXPECT_TRUE(std::any_of(shown.begin(), shown.end(), [&](const QString& s) {
        return chineseDate.match(s).hasMatch();
    })) << all.toStdString();
    for (const char* month : {"Jan", "Feb", "Mar", "Apr", "May", "Jun", "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"})
        EXPECT_FALSE(all.contains(QLatin1String(month))) << all.toStdString();
}
