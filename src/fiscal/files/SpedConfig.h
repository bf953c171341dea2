#pragma once
// The company's SPED settings (one SPED_CONFIG row) turned into the decisions
// the generation forms take: the tax regime, the incidence of PIS/COFINS and
// the rates valid at a date.
#include "platform/base/Decimal.h"

#include <QList>
#include <QDate>
#include <QString>

class TDados;

// The SPED_CONFIG columns these decisions read; a column the row lacks is empty.
struct TLinhaSpedConfig {
    QString CodRegimeTributario;   // COD_REGIME_TRIBUTARIO
    QString CodIncTrib;            // COD_INC_TRIB
    QString IndRegCum;             // IND_REG_CUM
    QString IndAproCred;           // IND_APRO_CRED
    QString CodTipoCont;           // COD_TIPO_CONT
    QString IndAtiv;               // IND_ATIV
    QString CodRecDebIcms;         // COD_REC_DEB_ICMS
    QString IndCart;               // IND_CART
    QString Config1601;            // CONFIG_1601
    QString IndPerfil;             // IND_PERFIL
    bool Existe = false;           // the company has a SPED_CONFIG row
};

enum class TSpedRegime {
    srSimplesNacional,
    srLucroPresumidoCaixa,
    srLucroPresumidoCompetencia,
    srLucroReal,
    srLucroArbitrado,
    srProdutorRural,
    srMEI,
    srRegimeMisto,
    srDesconhecido,
};

struct TSpedAliquotas {
    Decimal AliqPisNaoCumulativo;
    Decimal AliqCofinsNaoCumulativo;
    Decimal AliqPisCumulativo;
    Decimal AliqCofinsCumulativo;
    static TSpedAliquotas Padrao();
    bool ParaCstNaoCumulativo() const { return AliqPisNaoCumulativo > Decimal(0, 4); }
};

class TSpedConfig {
public:
    TSpedConfig() = delete;
    static TSpedRegime ObterRegime(const TLinhaSpedConfig& config);
    // The company's CRT prevails over the configured regime.
    static TSpedRegime ObterRegimeComCRT(const TLinhaSpedConfig& config, int crt);
    static QString DescricaoRegime(TSpedRegime regime);
    static bool EhSimples(const TLinhaSpedConfig& c) { return ObterRegime(c) == TSpedRegime::srSimplesNacional; }
    static bool EhMEI(const TLinhaSpedConfig& c) { return ObterRegime(c) == TSpedRegime::srMEI; }
    static bool EhLucroReal(const TLinhaSpedConfig& c) { return ObterRegime(c) == TSpedRegime::srLucroReal; }
    static bool EhLucroArbitrado(const TLinhaSpedConfig& c) { return ObterRegime(c) == TSpedRegime::srLucroArbitrado; }
    static bool EhLucroPresumido(const TLinhaSpedConfig& c);
    static bool DispensaContribuicoes(const TLinhaSpedConfig& c);
    static bool EhComercio(const TLinhaSpedConfig& c) { return c.IndAtiv.trimmed() != QLatin1String("I"); }
    static bool EhRegimeNaoCumulativo(const TLinhaSpedConfig& c) { return c.CodIncTrib.trimmed() == QLatin1String("1"); }
    static bool EhRegimeCumulativo(const TLinhaSpedConfig& c) { return c.CodIncTrib.trimmed() == QLatin1String("2"); }
    static bool EhRegimeCaixa(const TLinhaSpedConfig& c) { return c.IndRegCum.trimmed() == QLatin1String("1"); }
    static bool EhRegimeCompetencia(const TLinhaSpedConfig& c) { return c.IndRegCum.trimmed() == QLatin1String("2"); }
    static QString ObterCodRecICMS(const TLinhaSpedConfig& c, const QString& /*ufEmpresa*/)
    {
        return c.CodRecDebIcms.trimmed();
    }
    // The company's SPED_CONFIG row (Existe false when it has none).
    static TLinhaSpedConfig Ler(TDados& dados, int empresa);
    // The rates valid at the date: the latest validity that holds it, else the defaults.
    static TSpedAliquotas ObterAliquotas(TDados& dados, int empresa, const QDate& data);
    // The companies of the same CNPJ root, by code; at least the principal one.
    static QList<int> ListaEstabelecimentos(TDados& dados, int empresaPrincipal);
    // Register 1601 is generated (and so emptied with the run) rather than typed.
    static bool Apaga1601(const TLinhaSpedConfig& c)
    {
        return c.IndCart.trimmed() == QLatin1String("S") && c.Config1601.trimmed() != QLatin1String("M");
    }
    static QString AvisoObrigatoriedadeFiscalSimples(const QString& uf, const Decimal& receitaBrutaAnoAnterior);
};
