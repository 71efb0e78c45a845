#pragma once

#include "taxsim/TTaxSimServer.h"

#include <QList>
#include <QString>

// taxsim as a library of its own (libqvtaxsimhost.so beside qvhost), which qvhost loads when its
// loopback service meets its first request: the HTTP routing, TLS and the libraries behind them
// stay out of a start that sends none. Only this header is shared; the library keeps its own copy
// of taxsim's code.

// A running taxsim of the library.
class ITaxSimInstance
{
public:
    virtual ~ITaxSimInstance() = default;
    // Stops listening and waits for the answers being given; the instance is deleted after.
    virtual void Stop() = 0;
    // What the running service has received and how it misbehaves (TTaxSimServer's operations).
    virtual QList<TTaxSimRequest> Requests() = 0;
    virtual bool SetFailure(TTaxSimFailure Failure, QString* Error) = 0;
};

namespace taxsimlibrary {

constexpr const char* FileName = "libqvtaxsimhost.so";
constexpr const char* StartName = "qvtaxsim_Start";

// The library's entry: taxsim started with Config (its listenSocket served). A new instance, or
// null with Error, the socket then left to the caller.
using TStart = ITaxSimInstance* (*)(const TTaxSimConfig& Config, QString& Error);

} // namespace taxsimlibrary
