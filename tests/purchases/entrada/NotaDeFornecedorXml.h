#pragma once
// A supplier's NF-e as a shop receives it: built, keyed and signed by the
// fiscal engine with a test certificate of the supplier, with the
// authority's protocol. No database.
#include "platform/fiscal/NFe.h"

#include <QByteArray>
#include <QString>
#include <vector>

inline constexpr const char* kCnpjLoja = "99888777000161";

struct TItemDeTeste {
    QString cProd = QStringLiteral("A1"), xProd = QStringLiteral("ARROZ TIPO 1 5KG"), cEAN = QStringLiteral("SEM GTIN");
    QString uCom = QStringLiteral("UN"), uTrib = QStringLiteral("UN"), CFOP = QStringLiteral("5102");
    QString qCom = QStringLiteral("10"), qTrib = QStringLiteral("10"), vProd = QStringLiteral("100.00");
    QString NCM = QStringLiteral("22030000");
    QString vFrete;  // empty: none
    enum class Icms { Normal, St60, Simples } icms = Icms::Normal;
    QString vICMSSTRet = QStringLiteral("10.00");
};

struct TDupDeTeste {
    QString nDup, dVenc, vDup;
};

struct TNotaDeTeste {
    int numero = 101;
    QString serie = QStringLiteral("1");
    QString ufEmitente = QStringLiteral("SP");
    QString cnpjEmitente = QStringLiteral("11222333000181");
    QString crt = QStringLiteral("3");
    QString destinatario = QString::fromLatin1(kCnpjLoja);
    QString finNFe = QStringLiteral("1"), tpNF = QStringLiteral("1");
    QString vFreteNota;  // freight of the note carried by no line
    bool autoassinada = false;  // signed by a certificate no authority issued
    std::vector<TItemDeTeste> itens{TItemDeTeste()};
    std::vector<TDupDeTeste> dups;
};

TNFe MontarNota(const TNotaDeTeste& n);
// Signed, with protocol; `nome` also keeps the file under build/artefatos/nfe-compra/.
QByteArray NotaAssinada(const TNotaDeTeste& n, const QString& nome = {});
QString ArtefatoCompra(const QString& nome);
