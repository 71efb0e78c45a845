#pragma once

#include "shell/intf/IInterface.h"

class IFileViewer;
class IMessageService;

// The host's user-interface service: message boxes, confirmations, folder choice.
class IUIService : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID = makeGuid("{48E1C55B-0026-4FB0-9DCB-174156FD2DF5}");
    // 23 own operations

    virtual void ShowMessage(const QString& Text, qint32 Flags = 0) = 0; // slot 3
    virtual bool Confirm(const QString& Text, qint32 Flags = 0) = 0;     // slot 6
    // Dir comes back empty when the user cancels.
    virtual void SelectDirectory(QString& Dir, const QString& Caption = QString::fromUtf8("选择目录"),
                                 void* Reserved = nullptr) = 0;          // slot 12
    virtual std::shared_ptr<IFileViewer> GetFileViewer() = 0;            // slot 17
    virtual std::shared_ptr<IMessageService> GetMessageService() = 0;    // slot 18
};

// Shows a result file (an error object of kind 2); obtained from IUIService.GetFileViewer.
class IFileViewer : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    virtual void ShowResult(const QString& FileName, const QString& Button, const QString& Title) = 0; // slot 19
};

// The host's message service, obtained from IUIService.GetMessageService. The module only hands it on
// to the managers, which report through it while they work; it calls none of its operations.
class IMessageService : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};
};
