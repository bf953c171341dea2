#include "fiscal/files/SpedConfig.h"

#include <QLocale>

TSpedAliquotas TSpedAliquotas::Padrao()
{
    return {Decimal(16500, 4), Decimal(76000, 4), Decimal(6500, 4), Decimal(30000, 4)};
}

TSpedRegime TSpedConfig::ObterRegime(const TLinhaSpedConfig& config)
{
    const QString r = config.CodRegimeTributario.trimmed().toUpper();
    const QString i = config.CodIncTrib.trimmed();
    const QString c = config.IndRegCum.trimmed();
    using R = TSpedRegime;
    if (r == QLatin1String("S")) return R::srSimplesNacional;
    if (r == QLatin1String("M")) return R::srMEI;
    if (r == QLatin1String("A")) return R::srLucroArbitrado;
    if (r == QLatin1String("X")) return R::srProdutorRural;
    if (r == QLatin1String("R")) return R::srLucroReal;
    if (r == QLatin1String("P"))
        return c == QLatin1String("1") ? R::srLucroPresumidoCaixa : R::srLucroPresumidoCompetencia;
    // The older digit codes.
    if (r == QLatin1String("1")) return R::srSimplesNacional;
    if (r == QLatin1String("4")) return R::srMEI;
    if (r == QLatin1String("5")) return R::srProdutorRural;
    if (r == QLatin1String("3")) return R::srLucroReal;
    if (r == QLatin1String("2"))
        return i == QLatin1String("1") ? R::srLucroReal : R::srLucroPresumidoCompetencia;
    if (i == QLatin1String("1")) return R::srLucroReal;
    if (i == QLatin1String("2")) return R::srLucroPresumidoCompetencia;
    if (i == QLatin1String("3")) return R::srRegimeMisto;
    return R::srDesconhecido;
}

TSpedRegime TSpedConfig::ObterRegimeComCRT(const TLinhaSpedConfig& config, int crt)
{
    using R = TSpedRegime;
    if (crt == 1 || crt == 2)
        return R::srSimplesNacional;
    if (crt == 4)
        return R::srMEI;
    const R configurado = ObterRegime(config);
    if (crt == 3 && (configurado == R::srSimplesNacional || configurado == R::srMEI || configurado == R::srDesconhecido))
        return EhRegimeCaixa(config) ? R::srLucroPresumidoCaixa : R::srLucroPresumidoCompetencia;
    return configurado;
}

QString TSpedConfig::DescricaoRegime(TSpedRegime regime)
{
    switch (regime) {
    case TSpedRegime::srSimplesNacional: return QStringLiteral("Simples Nacional");
    case TSpedRegime::srLucroPresumidoCaixa: return QStringLiteral("Lucro Presumido (Caixa)");
    case TSpedRegime::srLucroPresumidoCompetencia: return QStringLiteral("Lucro Presumido (Competencia)");
    case TSpedRegime::srLucroReal: return QStringLiteral("Lucro Real");
    case TSpedRegime::srLucroArbitrado: return QStringLiteral("Lucro Arbitrado");
    case TSpedRegime::srProdutorRural: return QStringLiteral("Produtor Rural");
    case TSpedRegime::srMEI: return QStringLiteral("MEI");
    case TSpedRegime::srRegimeMisto: return QStringLiteral("Regime Misto (Cumulativo + Nao-cumulativo)");
    case TSpedRegime::srDesconhecido: break;
    }
    return QStringLiteral("Regime Desconhecido");
}

bool TSpedConfig::EhLucroPresumido(const TLinhaSpedConfig& c)
{
    const TSpedRegime r = ObterRegime(c);
    return r == TSpedRegime::srLucroPresumidoCaixa || r == TSpedRegime::srLucroPresumidoCompetencia;
}

bool TSpedConfig::DispensaContribuicoes(const TLinhaSpedConfig& c)
{
    const TSpedRegime r = ObterRegime(c);
    return r == TSpedRegime::srSimplesNacional || r == TSpedRegime::srMEI;
}

QString TSpedConfig::AvisoObrigatoriedadeFiscalSimples(const QString& ufBruta, const Decimal& receita)
{
    const QString uf = ufBruta.trimmed().toUpper();
    if (uf.isEmpty())
        return {};
    QString aviso = QStringLiteral("O Simples Nacional NAO tem dispensa federal da EFD ICMS/IPI (SPED Fiscal): cada UF define (Ajuste SINIEF 02/2009). ");
    if (uf == QLatin1String("DF") || uf == QLatin1String("PB"))
        aviso += QStringLiteral("A sua UF (") + uf + QStringLiteral(") e conhecida por OBRIGAR o Simples a ")
                 + QStringLiteral("entregar (ex.: DF Dec. 39.789/2019; PB Dec. 38.889/2018 acima de ")
                 + QStringLiteral("R$ 120 mil), salvo casos de dispensa (MEI, receita <= R$ 81 mil no ")
                 + QStringLiteral("ano anterior, empresa recem-aberta no ano, ou exclusivamente ISS). ");
    else if (uf == QLatin1String("SP"))
        aviso += QStringLiteral("Em SP o Simples costuma ser obrigado ao ultrapassar o sublimite (LC 123/2006, art. 19). ");
    else
        aviso += QStringLiteral("A regra geral nacional dispensa o Simples, mas varias UFs obrigam - confirme na SEFAZ de ")
                 + uf + QStringLiteral(". ");
    if (receita > Decimal(0, 2) && receita <= Decimal(8100000, 2))
        aviso += QStringLiteral("Obs.: a receita do ano anterior informada (R$ ")
                 + QLocale(QLocale::Portuguese, QLocale::Brazil).toString(receita.ParaDouble(), 'f', 2)
                 + QStringLiteral(") esta dentro do teto do MEI - em algumas UFs isso configura dispensa. ");
    aviso += QStringLiteral("Verifique com seu contador. O sistema NAO bloqueia: o arquivo sera gerado normalmente e o validador estadual confirma a aceitacao.");
    return aviso;
}
