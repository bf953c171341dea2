#pragma once
// The company's SPED settings (one SPED_CONFIG row) turned into the decisions
// the generation forms take: the tax regime, the incidence of PIS/COFINS and
// the rates valid at a date.
#include "platform/base/Decimal.h"

#include <QString>

// The SPED_CONFIG columns these decisions read; a column the row lacks is empty.
struct TLinhaSpedConfig {
    QString CodRegimeTributario;   // COD_REGIME_TRIBUTARIO
    QString CodIncTrib;            // COD_INC_TRIB
    QString IndRegCum;             // IND_REG_CUM
    QString IndAtiv;               // IND_ATIV
    QString CodRecDebIcms;         // COD_REC_DEB_ICMS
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
    static QString AvisoObrigatoriedadeFiscalSimples(const QString& uf, const Decimal& receitaBrutaAnoAnterior);
};
