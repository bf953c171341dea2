#include "purchases/entrada/Bonificacao.h"

#include "core/log/Log.h"
#include "platform/db/Consulta.h"
#include "platform/db/Conexao.h"
#include "pos/DeliveryPDV.h"

#include <QSet>

bool CfopNaoOneroso(TConexao* conexao, const QString& cfop) {
    static const QSet<QString> interno{"1910", "1911", "2910", "2911", "3910", "3911", "5910", "5911", "6910", "6911"};
    const QString d = SoDigitosDoTexto(cfop);
    if (d.size() != 4) return false;
    if (conexao) {
        try {
            TConsulta q(*conexao, QStringLiteral("SELECT NAO_ONEROSA FROM CFOP WHERE TRIM(CODIGO) = :C"));
            q.Param(QStringLiteral("C")).ComoTexto(d);
            q.Abrir();
            if (!q.Vazia()) return q.Campo(0).ComoTexto().trimmed().toUpper() == QLatin1String("S");
        } catch (const std::exception&) {
        }
    }
    return interno.contains(d);
}

TModoCusteioBonificacao ModoCusteioDaEmpresa(TConexao* conexao, int empresa) {
    if (!conexao) return TModoCusteioBonificacao::mcDocumento;
    try {
        TConsulta q(*conexao, QStringLiteral("SELECT CUSTEIO_BONIFICACAO FROM EMPRESA WHERE CODIGO = :E"));
        q.Param(QStringLiteral("E")).ComoInteiro(empresa);
        q.Abrir();
        if (q.Vazia()) return TModoCusteioBonificacao::mcDocumento;
        const QString m = q.Campo(0).ComoTexto().trimmed().toUpper();
        if (m == QLatin1String("I")) return TModoCusteioBonificacao::mcIgnora;
        if (m == QLatin1String("R")) return TModoCusteioBonificacao::mcRateio;
    } catch (const std::exception&) {
    }
    return TModoCusteioBonificacao::mcDocumento;
}

QString DescricaoDoModoCusteio(TModoCusteioBonificacao modo) {
    switch (modo) {
    case TModoCusteioBonificacao::mcIgnora: return QStringLiteral("Ignora (nao altera o custo)");
    case TModoCusteioBonificacao::mcRateio: return QStringLiteral("Rateio (pago dividido pelo recebido)");
    default: return QStringLiteral("Documento (valor da nota)");
    }
}

Decimal TLoteBonificacao::CustoUnitario(TModoCusteioBonificacao modo) const {
    const Decimal nada = Decimal::DeInteiro(-1);
    if (!TemBonificacao || modo == TModoCusteioBonificacao::mcDocumento) return nada;
    const bool ignora = modo == TModoCusteioBonificacao::mcIgnora;
    const Decimal divisor = ignora ? QuantidadePaga : QuantidadeRecebida;
    if (divisor <= Decimal()) return nada;
    const Decimal r = (ValorPago + (ignora ? CustosPagos : CustosRecebidos)).Dividido(divisor, 4);
    return r < Decimal() ? Decimal(0, 4) : r;
}

bool TLoteBonificacao::SoBrinde() const { return TemBonificacao && QuantidadePaga <= Decimal(); }
