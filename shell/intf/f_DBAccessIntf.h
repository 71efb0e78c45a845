#pragma once

#include "shell/intf/IInterface.h"

class IDBCommand;
class IDBField;
class IDBFields;
class IDBQuery;

// The host's database service (the current company's database); obtained from IGlobalAccess.
class IDBAccess : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    virtual std::shared_ptr<IDBQuery> NewQuery(void* Reserved = nullptr) = 0;     // slot 33
    virtual std::shared_ptr<IDBCommand> NewCommand(void* Reserved = nullptr) = 0; // slot 34
};

// Ours beyond the slots the module is known to call: bound values and transactions, so that no
// outside value is spliced into a statement and a change of several statements is all or nothing.
class IDBCommand : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    // The value of the placeholder ":Name" in the statements that follow, until ClearParams.
    virtual void SetParam(const QString& Name, const QString& Value) = 0; // slot 7
    virtual void ClearParams() = 0;                                       // slot 8
    virtual bool Execute(const QString& SQL) = 0;                         // slot 19
    // Until Commit or Rollback the statements of this command take effect together or not at all;
    // a command let go with its transaction open rolls it back.
    virtual bool StartTransaction() = 0; // slot 21
    virtual bool Commit() = 0;           // slot 22
    virtual void Rollback() = 0;         // slot 23
};

class IDBQuery : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    // Ours: the value of the placeholder ":Name" in the queries that follow, until ClearParams.
    virtual void SetParam(const QString& Name, const QString& Value) = 0; // slot 7
    virtual void ClearParams() = 0;                                       // slot 8
    // The fields of the current row.
    virtual std::shared_ptr<IDBFields> GetFields() = 0; // slot 13
    virtual bool Open(const QString& SQL) = 0;          // slot 25
    virtual bool Eof() = 0;                             // slot 28
    virtual void First() = 0;                           // slot 30
    virtual void Next() = 0;                            // slot 32
};

class IDBFields : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    virtual std::shared_ptr<IDBField> FieldByName(const QString& Name) = 0; // slot 7
};

class IDBField : public virtual IInterface
{
public:
    using Parent = IInterface;
    static constexpr TGUID IID{};

    virtual qint32 AsInteger() = 0; // slot 11
    virtual QString AsString() = 0; // slot 12
};
