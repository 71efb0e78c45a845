#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>

class IInterface;

// Every Marker in Fmt (case ignored) becomes '%s', then Args fill the %s in order. A single quote
// in an argument is doubled, so an argument cannot end the quoted text early.
QString FormatQuoted(const QString& Fmt, const QStringList& Args, const QString& Marker);

// Writes the bytes of Text, no terminator or byte-order mark, as a file for the user alone (0600);
// the file is replaced whole or not at all. Failures raise.
void SaveStringToFile(const QByteArray& Text, const QString& FileName);

// The interface's address without a reference: data of tree nodes.
const void* InterfaceToPointer(const std::shared_ptr<IInterface>& Intf);
