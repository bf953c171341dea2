#include "fiscal/files/SpedConfig.h"

#include "core/data/Dados.h"
#include "fiscal/files/RegrasSped.h"
#include "platform/db/Consulta.h"
#include "platform/db/ErroBanco.h"

#include <QLocale>
#include <algorithm>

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

TLinhaSpedConfig TSpedConfig::Ler(TDados& dados, int empresa)
{
    TConsulta q(dados.Conexao, QStringLiteral("SELECT * FROM SPED_CONFIG WHERE FK_EMPRESA = :E"));
    q.Param(QStringLiteral("E")).ComoInteiro(empresa);
    q.Abrir();
    TLinhaSpedConfig c;
    if (q.Vazia())
        return c;
    // A column the database lacks reads as empty.
    auto texto = [&](const char* coluna) {
        const int i = q.IndiceDoCampo(QString::fromLatin1(coluna));
        return i < 0 ? QString() : TCampo::ComoTexto(q.Valor(i));
    };
    c.Existe = true;
    c.CodRegimeTributario = texto("COD_REGIME_TRIBUTARIO");
    c.CodIncTrib = texto("COD_INC_TRIB");
    c.IndRegCum = texto("IND_REG_CUM");
    c.IndAproCred = texto("IND_APRO_CRED");
    c.CodTipoCont = texto("COD_TIPO_CONT");
    c.IndAtiv = texto("IND_ATIV");
    c.CodRecDebIcms = texto("COD_REC_DEB_ICMS");
    c.IndCart = texto("IND_CART");
    c.Config1601 = texto("CONFIG_1601");
    c.IndPerfil = texto("IND_PERFIL");
    return c;
}

TSpedAliquotas TSpedConfig::ObterAliquotas(TDados& dados, int empresa, const QDate& data)
{
    TConsulta q(dados.Conexao, QStringLiteral(
        "SELECT FIRST 1 ALIQ_PIS_NC, ALIQ_COFINS_NC, ALIQ_PIS_CUM, ALIQ_COFINS_CUM FROM SPED_CONFIG_ALIQ "
        "WHERE FK_EMPRESA = :E AND (VIGENCIA_INI IS NULL OR VIGENCIA_INI <= :D) "
        "AND (VIGENCIA_FIM IS NULL OR VIGENCIA_FIM >= :D) "
        "ORDER BY CASE WHEN VIGENCIA_INI IS NULL THEN 1 ELSE 0 END, VIGENCIA_INI DESC"));
    q.Param(QStringLiteral("E")).ComoInteiro(empresa);
    q.Param(QStringLiteral("D")).ComoData(data);
    q.Abrir();
    if (q.Vazia())
        return TSpedAliquotas::Padrao();
    return {q.Campo(0).ComoDecimal(), q.Campo(1).ComoDecimal(), q.Campo(2).ComoDecimal(), q.Campo(3).ComoDecimal()};
}

QList<int> TSpedConfig::ListaEstabelecimentos(TDados& dados, int principal)
{
    QList<int> lista;
    try {
        TConsulta p(dados.Conexao, QStringLiteral("SELECT CNPJ FROM EMPRESA WHERE CODIGO = :C"));
        p.Param(QStringLiteral("C")).ComoInteiro(principal);
        p.Abrir();
        const QString raiz = p.Vazia() ? QString() : RegrasSped::Digitos(p.Campo(0).ComoTexto()).left(8);
        if (raiz.size() == 8) {
            TConsulta q(dados.Conexao, QStringLiteral("SELECT CODIGO, CNPJ FROM EMPRESA ORDER BY CODIGO"));
            q.Abrir();
            for (; !q.Eof(); q.Proximo())
                if (RegrasSped::Digitos(q.Campo(1).ComoTexto()).left(8) == raiz)
                    lista << q.Campo(0).ComoInteiro();
        }
    } catch (const EBancoDeDados&) {
        lista.clear();
    }
    if (!lista.contains(principal)) {
        lista << principal;
        std::sort(lista.begin(), lista.end());
    }
    return lista;
}
