#pragma once
// The service order (or quote) as a self-contained HTML page that prints in
// A4 or on an 80 mm receipt; read only from the database.
#include <QDateTime>
#include <QString>

class TDados;

// The page; empty with the reason in `oMsg` when the order has no items.
QString MontarDocumentoOS(TDados& d, int os, const QDateTime& agora, QString& oMsg);
// The page saved as "Relatorio/html/OS_<n>_yyyymmdd_hhnnss.html" (UTF-8 with
// a byte-order mark); the file's path, empty with `oMsg` when none.
QString GravarDocumentoOS(TDados& d, int os, QString& oMsg);
