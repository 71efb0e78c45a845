#include "tests/common/TestSupport.h"

#include "platform/Fonts.h"

#include <QApplication>
#include <QCoreApplication>
#include <QCursor>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QPainter>
#include <QTest>
#include <QTimer>
#include <QUrl>

// The system's cpp-httplib is a compiled library built with these; its classes' layout depends on them.
#define CPPHTTPLIB_OPENSSL_SUPPORT
#define CPPHTTPLIB_ZLIB_SUPPORT
#define CPPHTTPLIB_BROTLI_SUPPORT
#include <httplib.h>

#include <sys/stat.h>

namespace testsupport {

namespace {

QObject* gTestScope = nullptr;

// Between two tests, puts back what a test leaves in the process although it destroyed all it made.
class TCleanStart : public ::testing::EmptyTestEventListener
{
public:
    TCleanStart()
        : cursorAtStart_(QCursor::pos())
    {
    }

private:
    void OnTestStart(const ::testing::TestInfo&) override
    {
        // The pointer goes back where a fresh process has it. QTest::mouseMove moves the pointer,
        // and a move to where the pointer already is makes no event, so a test moving to the point
        // where the one before left the pointer would see no move at all.
        QCursor::setPos(cursorAtStart_);
    }

    void OnTestEnd(const ::testing::TestInfo&) override
    {
        delete gTestScope;
        gTestScope = nullptr;
        // A form that frees itself once its run is over goes when the host's loop gets control
        // back; the tests have no such loop, so it goes here, not in the middle of a later test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    QPoint cursorAtStart_;
};

} // namespace

void installCleanStart()
{
    ::testing::UnitTest::GetInstance()->listeners().Append(new TCleanStart);
}

QObject* testScope()
{
    if (!gTestScope)
        gTestScope = new QObject;
    return gTestScope;
}

bool inApplicationLoop(const std::function<void()>& script, int timeoutMs)
{
    QObject scope;
    bool timedOut = false;
    QTimer::singleShot(0, &scope, [&] {
        script();
        QCoreApplication::exit(0);
    });
    // Never hangs the suite on a run that does not end.
    QTimer::singleShot(timeoutMs, &scope, [&] {
        timedOut = true;
        QCoreApplication::exit(1);
    });
    QCoreApplication::exec();
    return !timedOut;
}

void installFontSubstitution()
{
    platform::InstallFontSubstitutes();
}

void typeText(QWidget* target, const QString& text)
{
    if (!target) {
        ADD_FAILURE() << "typeText into a missing widget";
        return;
    }
    target->setFocus();
    QInputMethodEvent event;
    event.setCommitString(text);
    QCoreApplication::sendEvent(target, &event);
}

void typeKeys(QWidget* target, const QString& text)
{
    bool ascii = true;
    for (const QChar c : text)
        ascii = ascii && c.unicode() < 0x80;
    if (ascii)
        QTest::keyClicks(target, text);
    else
        typeText(target, text);
}

QImage renderWidget(QWidget* widget)
{
    QImage image(widget->size(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    widget->render(&image);
    return image;
}

void saveScreenshot(const QImage& image, const QString& name)
{
    const QString dir = qEnvironmentVariable("QV_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    image.save(QDir(dir).filePath(name + QStringLiteral(".png")));
}

void tryToPaste(QWidget* target, const QString& text)
{
    if (!target) {
        ADD_FAILURE() << "tryToPaste into a missing widget";
        return;
    }
    QTest::keyClick(target, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(target, Qt::Key_Insert, Qt::ShiftModifier);
    QMimeData mime;
    mime.setText(text);
    const QPoint at = target->rect().center();
    QDragEnterEvent enter(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
}

QString iniValueOnDisk(const QString& file, const QString& section, const QString& key)
{
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return QStringLiteral("-");
    const QString head = QLatin1Char('[') + section + QLatin1Char(']');
    bool inSection = false;
    for (const QString& raw : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1Char('[')))
            inSection = line == head;
        else if (inSection && line.startsWith(key + QLatin1Char('=')))
            return line.mid(key.size() + 1).remove(QLatin1Char('"'));
    }
    return QStringLiteral("-");
}

OpenUmask::OpenUmask()
    : before_(::umask(0))
{
}

OpenUmask::~OpenUmask()
{
    ::umask(static_cast<mode_t>(before_));
}

QByteArray readBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(f.write(bytes), bytes.size()) << path.toStdString();
}

int fileMode(const QString& path)
{
    struct stat st
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return static_cast<int>(st.st_mode & 07777);
}

QString binaryDir()
{
    return QCoreApplication::applicationDirPath();
}

int httpGet(const QString& url, QByteArray* Body)
{
    const QUrl u(url);
    if (!u.isValid() || u.scheme() != QLatin1String("http"))
        return -1;
    httplib::Client client(u.host().toStdString(), u.port(80));
    client.set_connection_timeout(5);
    client.set_read_timeout(10);
    const QString target = u.path(QUrl::FullyEncoded) + (u.hasQuery() ? u'?' + u.query(QUrl::FullyEncoded) : QString());
    const auto res = client.Get(target.isEmpty() ? std::string("/") : target.toStdString());
    if (!res)
        return -1;
    if (Body)
        *Body = QByteArray::fromStdString(res->body);
    return res->status;
}

} // namespace testsupport
