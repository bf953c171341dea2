#pragma once
// Access to the Firebird client library and the private root the program runs
// the embedded engine from.
#include <QString>
#include <QStringList>

namespace Firebird { class IMaster; class IUtil; class IProvider; }

// Points FIREBIRD at a private root (firebird.conf with ServerMode =
// SuperClassic, links to the system's plugins, intl and messages) so several
// processes of this computer can open one database file in-process. The root
// is a folder only this user can write: "quintavera-firebird" in
// $XDG_RUNTIME_DIR, else "motor-firebird" in the program folder, else a new
// folder of unpredictable name in the temporary folder. Must run before the
// client library is first used; later calls do nothing.
void PrepararRaizFirebird();
// Makes `aPasta` a private root: created 0700, refused (false, with the
// reason) when it is not a real folder of this user; opened permissions are
// closed and entries of other users or links pointing elsewhere removed, so
// nobody else can plant engine plugins in it.
bool PrepararRaizPrivada(const QString& aPasta, QString& aMotivo);
// What the preparation refused or repaired, for the start-up's log.
QStringList AvisosDaRaizFirebird();
// The private root in use ("" before PrepararRaizFirebird).
QString RaizFirebird();
// Folder of the system's Firebird 3 files (plugins, intl, firebird.msg).
QString PastaFirebirdDoSistema();

Firebird::IMaster* MestreFirebird();
Firebird::IUtil* UtilFirebird();
// The dispatcher provider (a new reference each call; release it).
Firebird::IProvider* ProvedorFirebird();
// Full path of the client library in use by this process.
QString CaminhoDoClienteFirebird();
