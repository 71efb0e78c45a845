#pragma once

#include "shell/intf/IInterface.h"

class IStringList : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID = makeGuid("{DBC68D88-251C-4907-AD2F-C62FB2E13328}");
    // 52 own operations

    virtual qint32 Count() = 0;                          // slot 5
    virtual qint32 GetObject(qint32 Index) = 0;          // slot 7
    virtual QString GetText(qint32 Index) = 0;           // slot 14 (ANSI text)
    virtual qint32 IndexOfName(const QString& Name) = 0; // slot 18
    virtual void Add(const QString& S) = 0;              // slot 31
    virtual qint32 IndexOf(const QString& S) = 0;        // slot 40
};

class INamedList : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID = makeGuid("{DAAF2DC9-09E7-462B-BCA1-57FA6F17A338}");
    // 25 own operations

    virtual QString GetName(qint32 Index) = 0;                                          // slot 5
    virtual void AddObject(const QString& Name, const std::shared_ptr<IInterface>& Item) = 0; // slot 13
    virtual qint32 IndexOfObject(const void* P) = 0;                                    // slot 15
    virtual void Clear() = 0;                                                           // slot 18
};

// Obtained from IServiceFactory.GetListFactory.
class IListFactory : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    virtual std::shared_ptr<INamedList> NewNamedList(qint32 HashSize = 389) = 0;          // slot 3
    virtual std::shared_ptr<IStringList> NewHashedStringList(qint32 HashSize = 389) = 0;  // slot 5
    virtual std::shared_ptr<IStringList> NewStringList() = 0;                             // slot 8
};
