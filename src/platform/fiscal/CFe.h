#pragma once
// The SAT coupon (CF-e, model 59): the sale data the device receives
// (dadosVenda), written in the national data-entry layout, and what is read
// back from the coupon the device signs and returns. Money goes out with the
// layout's fixed decimals; nothing here rounds a value the caller computed.
#include "platform/base/Decimal.h"

#include <QByteArray>
#include <QDate>
#include <QString>
#include <QStringList>
#include <QTime>
#include <vector>

// The tax regime of the issuer as the device knows it.
enum class TRegTribSAT { Normal, SimplesNacional };

struct TProdCFe {
    QString cProd, cEAN, xProd, NCM, CEST, CFOP, uCom;
    Decimal qCom, vUnCom, vDesc, vOutro;
    QString indRegra = QStringLiteral("T");   // "A" rounding, "T" truncation
};

struct TImpostoCFe {
    Decimal vItem12741;
    // ICMS: Orig and, by regime, CST (normal) or CSOSN (Simples).
    QString Orig, CST, CSOSN;
    Decimal pICMS;
    QString CSTPIS, CSTCOFINS;
    Decimal vBCPIS, pPIS, vBCCOFINS, pCOFINS;
};

struct TDetCFe {
    int nItem = 0;
    TProdCFe prod;
    TImpostoCFe imposto;
    QString infAdProd;
};

// One payment group: cMP "01" cash, "02" cheque, "03" credit card, "04"
// debit card, "05" store credit, "99" others; cards carry cAdmC.
struct TMPCFe {
    QString cMP;
    Decimal vMP;
    QString cAdmC, cAut;
};

struct TCFe {
    QString versaoDadosEnt = QStringLiteral("0.08");
    // Software house and signature of the commercial application (signAC).
    QString ideCNPJ, signAC;
    int numeroCaixa = 0;
    QString emitCNPJ, emitIE, emitIM;
    TRegTribSAT regime = TRegTribSAT::SimplesNacional;
    QString cRegTribISSQN = QStringLiteral("1");   // microempresa municipal
    QString indRatISSQN = QStringLiteral("S");
    QString destCNPJCPF, destXNome;
    std::vector<TDetCFe> det;
    Decimal vDescSubtot, vAcresSubtot, vCFeLei12741;
    std::vector<TMPCFe> pgto;
    // Accents removed and the XML indented by 3 blanks when asked.
    bool removerAcentos = true;
    bool identar = true;
};

// The data-entry XML the device receives.
QByteArray XmlDadosVendaCFe(const TCFe& cfe);

// What is read back from the coupon the device returned.
struct TCFeEmitido {
    QString chave;        // the 44 digits of infCFe's Id
    int nCFe = 0;
    QString nserieSAT;
    QDate dEmi;
    QTime hEmi;
    Decimal vCFe;
};
// Raises ErroXml (Portuguese) when the text is not a coupon.
TCFeEmitido LerCFeEmitido(const QByteArray& xml);

// The device's answer: fields separated by "|" (session, return code, error
// code, message, SEFAZ code, SEFAZ message, and then the operation's data).
struct TRespostaSAT {
    QString texto;
    int numeroSessao = 0;
    int codigoDeRetorno = 0;
    int codigoDeErro = 0;
    QString mensagemRetorno;
    QStringList campos;
    // The coupon of a sale (or cancellation) answer, decoded from base64.
    QByteArray arquivoCFe() const;
};
TRespostaSAT LerRespostaSAT(const QString& texto);
