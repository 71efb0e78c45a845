#pragma once

#include <QString>

#include <array>
#include <memory>
#include <mutex>
#include <type_traits>

// Interface identifier, written in the usual braced form {XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}.
struct TGUID
{
    quint32 D1 = 0;
    quint16 D2 = 0;
    quint16 D3 = 0;
    std::array<quint8, 8> D4{};

    constexpr bool isNull() const { return D1 == 0 && D2 == 0 && D3 == 0 && D4 == std::array<quint8, 8>{}; }
    friend constexpr bool operator==(const TGUID&, const TGUID&) = default;

    // Braced upper-case text, as the host names its service classes.
    QString toString() const;
    // Null GUID when the text is not a braced GUID.
    static TGUID fromString(const QString& text);
};

namespace guid_detail {
consteval quint32 hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return static_cast<quint32>(c - '0');
    if (c >= 'a' && c <= 'f')
        return static_cast<quint32>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F')
        return static_cast<quint32>(c - 'A' + 10);
    throw "not a hexadecimal digit";
}
consteval quint32 hex(const char* s, int from, int count)
{
    quint32 v = 0;
    for (int i = 0; i < count; ++i)
        v = v * 16 + hexDigit(s[from + i]);
    return v;
}
} // namespace guid_detail

// Compile-time GUID from "{5C139B2E-E55D-406F-918F-31B4A9740291}".
consteval TGUID makeGuid(const char (&s)[39])
{
    using guid_detail::hex;
    if (s[0] != '{' || s[9] != '-' || s[14] != '-' || s[19] != '-' || s[24] != '-' || s[37] != '}')
        throw "not a braced GUID";
    TGUID g;
    g.D1 = hex(s, 1, 8);
    g.D2 = static_cast<quint16>(hex(s, 10, 4));
    g.D3 = static_cast<quint16>(hex(s, 15, 4));
    g.D4[0] = static_cast<quint8>(hex(s, 20, 2));
    g.D4[1] = static_cast<quint8>(hex(s, 22, 2));
    for (int i = 0; i < 6; ++i)
        g.D4[2 + i] = static_cast<quint8>(hex(s, 25 + 2 * i, 2));
    return g;
}

// Base of every host interface. Slot 0 is QueryInterface; slots 1 and 2 (add and release a
// reference) are the shared_ptr's count. Interfaces derive from their parent virtually, so that one
// object can implement several of them; each declares its IID (null when it has none) and Parent.
class IInterface : public std::enable_shared_from_this<IInterface>
{
public:
    static constexpr TGUID IID = makeGuid("{00000000-0000-0000-C000-000000000046}");

    // An interface is one object behind its references: never copied or assigned.
    IInterface() = default;
    IInterface(const IInterface&) = delete;
    IInterface& operator=(const IInterface&) = delete;
    virtual ~IInterface() = default;
    // slot 0: the object itself when it implements the interface of iid, else null.
    virtual std::shared_ptr<IInterface> QueryInterface(const TGUID& iid) = 0;
};

// A routine together with the object it runs on, handed to host operations as a callback.
struct TMethod
{
    void* Code = nullptr;
    void* Data = nullptr;
    bool isAssigned() const { return Code != nullptr; }
};

template <class T>
constexpr bool implementsIID(const TGUID& iid)
{
    if constexpr (std::is_same_v<T, IInterface>) {
        return iid == IInterface::IID;
    } else {
        return (!T::IID.isNull() && T::IID == iid) || implementsIID<typename T::Parent>(iid);
    }
}

// Implements QueryInterface for the interfaces listed (and their parents).
template <class... Intfs>
class TInterfacedObject : public virtual Intfs...
{
public:
    std::shared_ptr<IInterface> QueryInterface(const TGUID& iid) override
    {
        if (iid.isNull())
            return nullptr;
        if (iid == IInterface::IID || (implementsIID<Intfs>(iid) || ...))
            return this->shared_from_this();
        return nullptr;
    }
};

// The interface T of an object, asked by GUID; null when it has none (or T has no GUID and the
// object is not a T).
template <class T>
std::shared_ptr<T> Supports(const std::shared_ptr<IInterface>& intf)
{
    if (!intf)
        return nullptr;
    if constexpr (T::IID.isNull()) {
        return std::dynamic_pointer_cast<T>(intf);
    } else {
        return std::dynamic_pointer_cast<T>(intf->QueryInterface(T::IID));
    }
}

// A cache variable for one host interface. It holds no reference: the host owns the service and
// clears the variable (RegisterInterfaceVar) when it lets the service go; the weak reference also
// keeps a reader from ever seeing a freed service. The host keeps only a weak handle to the slot,
// so a variable that goes away first (module unload) is never written to again.
class TInterfaceVar
{
public:
    struct Slot
    {
        mutable std::mutex lock;
        std::weak_ptr<IInterface> intf;
    };

    TInterfaceVar()
        : slot_(std::make_shared<Slot>())
    {
    }
    TInterfaceVar(const TInterfaceVar&) = delete;
    TInterfaceVar& operator=(const TInterfaceVar&) = delete;

    std::shared_ptr<IInterface> get() const
    {
        std::lock_guard guard(slot_->lock);
        return slot_->intf.lock();
    }
    template <class T>
    std::shared_ptr<T> as() const
    {
        return std::dynamic_pointer_cast<T>(get());
    }
    void set(const std::shared_ptr<IInterface>& intf)
    {
        std::lock_guard guard(slot_->lock);
        slot_->intf = intf;
    }
    void clear() { set(nullptr); }

    // What the host keeps of a registered variable.
    std::weak_ptr<Slot> handle() const { return slot_; }

private:
    std::shared_ptr<Slot> slot_;
};
