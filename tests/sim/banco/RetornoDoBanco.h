#pragma once
// The simulated bank's side of CNAB: the return file it sends back (240 with
// segments T and U, 400 with one detail per occurrence), with the fields the
// program's reader takes, each bank's 400 detail where that bank puts it, and
// a strict check of a remittance it receives.
#include "platform/fiscal/boleto/Cnab.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

namespace banco_simulado {

struct TOcorrenciaDoBanco {
    QString Codigo = QStringLiteral("06");  // movement code
    QString NossoNumero, NumeroDocumento, SeuNumero;
    QDate Vencimento, DataOcorrencia, DataCredito;
    Decimal ValorDocumento, ValorPago, ValorRecebido, Juros, Desconto, Abatimento, Despesa, OutrosCreditos;
    QString Motivos;  // pairs of digits
};

QByteArray EscreverRetorno(boleto::TLayoutCnab layout, int banco, int numeroArquivo, const QDate& data,
                           const QList<TOcorrenciaDoBanco>& ocorrencias);

// What the bank checks in a remittance: every line as wide as the layout,
// CR LF ends, only ASCII, header/trailer counts and the batch's total.
// Empty when sound, else the first fault.
QString ConferirRemessa(const QByteArray& arquivo);

// Keeps a file that leaves the shop under build/artefatos/boletos/.
void GuardarArtefato(const QString& nome, const QByteArray& bytes);
// Keeps a remittance or return file under build/artefatos/cnab/.
void GuardarCnab(const QString& nome, const QByteArray& bytes);

}  // namespace banco_simulado
