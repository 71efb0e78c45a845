#pragma once

#include <QDir>
#include <QImage>
#include <QInputMethodEvent>
#include <QObject>
#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace testsupport {

// The shared main's listener: every test starts as in a process of its own, whatever the tests
// before it left behind (see TestSupport.cpp for what is put back).
void installCleanStart();

// An object that lives for the running test only: the context of a timer or connection of the
// test, so that one the test did not see fire cannot run in a later test against what is gone.
QObject* testScope();

// Runs Script inside the application's own event loop, as a host runs everything, and returns once
// Script has returned or something in it has quit the application (QCoreApplication::quit or
// exit). A quit outside the application's loop would leave every later loop of the process ending
// at once. False when the loop had to be ended after timeoutMs.
bool inApplicationLoop(const std::function<void()>& script, int timeoutMs = 10000);

// The forms' "微软雅黑" is drawn with WenQuanYi Micro Hei, so metrics match everywhere.
void installFontSubstitution();

// findChild that fails the test naming what is missing.
template <class T>
T* findByName(QObject* root, const char* name)
{
    T* child = root ? root->findChild<T*>(QString::fromLatin1(name)) : nullptr;
    if (!child)
        ADD_FAILURE() << "no child named " << name << " in " << (root ? root->metaObject()->className() : "null");
    return child;
}

// Types text as an input method commits it: QTest::keyClicks cannot send Chinese.
void typeText(QWidget* target, const QString& text);

// Types text as a user would: ASCII by keys, anything else as an input method's commit.
void typeKeys(QWidget* target, const QString& text);

// Renders a widget at its current size into an ARGB32 image.
QImage renderWidget(QWidget* widget);

// Writes the image to $QV_SCREENSHOT_DIR/name.png when that variable names a folder.
void saveScreenshot(const QImage& image, const QString& name);

// Offers text to a widget every way a paste can come: Ctrl+V, Shift+Insert and a drop of Text.
void tryToPaste(QWidget* target, const QString& text);

// A value of an INI file as the file on disk holds it, read line by line past QSettings; "-" when
// the section or key is missing.
QString iniValueOnDisk(const QString& file, const QString& section, const QString& key);

// While it lives, files and folders are made with every right the caller asks for (umask 000), as
// on a system whose umask takes nothing away; processes started meanwhile inherit it.
class OpenUmask
{
public:
    OpenUmask();
    ~OpenUmask();
    OpenUmask(const OpenUmask&) = delete;
    OpenUmask& operator=(const OpenUmask&) = delete;

private:
    unsigned before_;
};

// The bytes of a file; empty when it cannot be read.
QByteArray readBytes(const QString& path);
// Writes the file whole, its folders made as needed; fails the test when it cannot.
void writeBytes(const QString& path, const QByteArray& bytes);

// The permission bits of the entry itself (a link's own, not its target's); -1 when it is missing.
int fileMode(const QString& path);

// The folder holding the built binaries (the libraries, qvhost).
QString binaryDir();

// A plain GET of an http address, as a browser or the mobile app sends it (taxsim's QR-code
// confirmation, its web pages). The status, or -1 when nothing answered; the body into Body.
int httpGet(const QString& url, QByteArray* Body = nullptr);

} // namespace testsupport
