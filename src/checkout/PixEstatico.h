#pragma once
// The static PIX code (BR Code) of the company's own key: the EMV "copia e
// cola" text a payer's bank app reads from the QR code, built here and read
// back (to check what was built). Nothing asks a PIX provider.
#include "platform/base/Decimal.h"

#include <QString>

class TDados;

// Who receives: the company's name, key and address as the code carries them.
struct TRecebedorPix {
    QString Chave, Nome, Cidade, Cep, Cnpj;
    bool Vazio() const { return Chave.trimmed().isEmpty(); }
};
// The current company's receiver (EMPRESA: RAZAO, CHAVE_PIX, CIDADE, CEP, CNPJ);
// empty key when the company has none.
TRecebedorPix LerRecebedorPix(TDados& dados);

// The static code for an amount. `txid` keeps letters and digits only (at most
// 25; "***" when none is left); `informacao` goes to the payer as the code's
// additional text; the name and city lose their accents and are cut to 25 and
// 15 characters. Ends with the CRC16 of everything before it.
QString MontarBRCodeEstatico(const TRecebedorPix& recebedor, const Decimal& valor, const QString& txid,
                             const QString& informacao);

// The fields of a code read back; `Valido` is false when the text does not
// parse or its CRC does not match.
struct TBRCodeLido {
    bool Valido = false;
    QString Chave, Informacao, Valor, Nome, Cidade, Cep, TxId;
};
TBRCodeLido LerBRCode(const QString& codigo);

// CRC-16/CCITT-FALSE (polynomial 0x1021, start 0xFFFF) as four upper-case hex digits.
QString CRC16BRCode(const QByteArray& dados);
