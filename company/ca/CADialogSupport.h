#pragma once

#include <QString>

class QLabel;
class QWidget;
class TPNGImageButtonEx;

namespace cadialogs {

// Keys of the download addresses in the host configuration (section "Links" of SHCA.ini in the
// host's configuration folder).
inline constexpr const char* DriverDownloadKey = "DriverDownload";
inline constexpr const char* AssistantDownloadKey = "AssistantDownload";

// The address the host configuration gives for Key; empty when none is set.
QString LinkAddress(const char* Key);
// Opens the address of Key in the default browser when it is an http or https address. No
// address, or one of another kind, is said in a message and nothing opens; the browser's own
// failure is not reported.
void OpenLink(const char* Key);

// Every label under Root in "微软雅黑" of PixelSize pixels.
void SetLabelFonts(QWidget* Root, int PixelSize);
// Moves Label just right of After, on its line.
void PlaceAfter(QLabel* Label, const QLabel* After);
// The "确定" button of the advice dialogs: the dialog button pictures, white 14-pixel caption.
void StyleOkButton(TPNGImageButtonEx* Button);

} // namespace cadialogs
