#pragma once
// Printing without a dialog: a file handed to a print-system (CUPS) queue by
// name, or raw bytes (ESC/POS) written to a device, a file or a printer's TCP
// port ("host:9100", "tcp://host:9100").
#include <QByteArray>
#include <QHash>
#include <QString>

enum class TResultadoImpressao { riEnviado, riIndisponivel, riFalhou };

// The device URI of a queue ("usb://…", "file:/dev/null", "socket://…"); empty when unknown.
QString DispositivoDaFila(const QString& fila);
// Hands a file to a queue with its options ("media" …). `erro` says why when it was not sent;
// a queue that is missing, stopped or refusing jobs is unavailable.
TResultadoImpressao ImprimirNaFila(const QString& fila, const QString& arquivo, const QString& titulo,
                                   const QHash<QString, QString>& opcoes, QString& erro);
// A raw destination: a printer's TCP port, or a device or file path.
bool EhDestinoDeRede(const QString& destino, QString& host, int& porta);
// Writes `dados` to the destination within `prazoMs` for the connection; false with `erro` otherwise.
TResultadoImpressao EnviarBruto(const QString& destino, const QByteArray& dados, QString& erro, int prazoMs = 3000);
