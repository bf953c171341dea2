#include "purchases/manifesto/ListaManifesto.h"

#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"

namespace {
const char* kColunas[] = {"DT_ENTRADA", "SITUACAO", "DT_EMISSAO", "NUMERO", "CHAVE", "CNPJ", "NOME", "NSU", "VALOR"};

QString Cartao(int c) {
    switch (c) {
    case 0: return QStringLiteral(" and SITUACAO in ('P', 'A', 'N')");
    case 1: return QStringLiteral(" and SITUACAO = 'C'");
    case 2: return QStringLiteral(" and SITUACAO = 'M'");
    case 3: return QStringLiteral(" and SITUACAO = 'D'");
    default: return {};
    }
}

// The company, the period of the ordering date column and the search, with
// their parameters.
QString Condicoes(const TFiltroManifesto& f, QList<std::pair<QString, QVariant>>& p) {
    QString w = QStringLiteral(" where CODIGO > 0 and FK_EMPRESA = :EMPRESA");
    p.append({QStringLiteral("EMPRESA"), f.Empresa});
    const QDate hoje = Relogio::Agora().date();
    const QDate ini = f.Inicio.isValid() ? f.Inicio : QDate(hoje.year(), hoje.month(), 1);
    const QDate fim = f.Fim.isValid() ? f.Fim : hoje;
    if (f.Coluna == 0 || f.Coluna == 2) {
        w += QStringLiteral(" and %1 between :INI and :FIM").arg(QLatin1String(kColunas[f.Coluna]));
        p.append({QStringLiteral("INI"), ini});
        p.append({QStringLiteral("FIM"), fim});
    }
    const QString t = f.Busca.trimmed();
    if (t.isEmpty() || f.Coluna < 3) return w;
    if (f.Coluna == 8) {
        const auto v = Decimal::Ler(QString(t).replace(',', '.'));
        if (!v) return w;
        w += QStringLiteral(" and VALOR >= :BUSCA");
        p.append({QStringLiteral("BUSCA"), QVariant::fromValue(*v)});
        return w;
    }
    const bool contem = f.PorParte && (f.Coluna == 4 || f.Coluna == 6);
    w += QStringLiteral(" and %1 %2 :BUSCA").arg(QLatin1String(kColunas[f.Coluna]), contem ? QStringLiteral("containing") : QStringLiteral("starting with"));
    p.append({QStringLiteral("BUSCA"), t});
    return w;
}

void Ligar(TConsulta& q, const QList<std::pair<QString, QVariant>>& p) {
    for (const auto& [nome, valor] : p) q.Param(nome) = valor;
}
}  // namespace

namespace ListaManifesto {
QString Coluna(int indice) { return indice >= 0 && indice < 9 ? QLatin1String(kColunas[indice]) : QStringLiteral("DT_ENTRADA"); }

void Preparar(TConsulta& q, const TFiltroManifesto& f) {
    QList<std::pair<QString, QVariant>> p;
    const QString w = Condicoes(f, p);
    q.DefinirSQL(QStringLiteral("select DT_ENTRADA, SITUACAO, DT_EMISSAO, NUMERO, CHAVE, CNPJ, NOME, NSU, VALOR, CODIGO from NFE_MANIFESTO") +
                 w + Cartao(f.Cartao) + QStringLiteral(" order by ") + Coluna(f.Coluna) +
                 (f.Descendente ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
    Ligar(q, p);
}

std::array<TContador, 5> Contar(TConexao& c, const TFiltroManifesto& f) {
    QList<std::pair<QString, QVariant>> p;
    const QString w = Condicoes(f, p);
    TConsulta q(c, QStringLiteral("select case when SITUACAO in ('P', 'A', 'N') then 0 when SITUACAO = 'C' then 1 "
                                  "when SITUACAO = 'M' then 2 when SITUACAO = 'D' then 3 else 9 end, count(*), sum(VALOR) "
                                  "from NFE_MANIFESTO") + w + QStringLiteral(" group by 1"));
    Ligar(q, p);
    q.Abrir();
    std::array<TContador, 5> r{};
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        const int i = q.Campo(0).ComoInteiro();
        const int n = q.Campo(1).ComoInteiro();
        const Decimal s = q.Campo(2).ComoDecimal();
        if (i >= 0 && i < 4) r[static_cast<size_t>(i)] = {n, s};
        r[4].quantos += n;
        r[4].soma = r[4].soma + s;
    }
    return r;
}

QString TextoDasPendencias(TConexao& c, int empresa, const QDate& hoje) {
    TConsulta q(c, QStringLiteral("select count(*), "
                                  "sum(iif(DT_EMISSAO is not null and dateadd(180 day to DT_EMISSAO) between :H and :H30, 1, 0)), "
                                  "sum(iif(DT_EMISSAO is not null and dateadd(180 day to DT_EMISSAO) < :H, 1, 0)) "
                                  "from NFE_MANIFESTO where FK_EMPRESA = :E and coalesce(trim(SITUACAO), '') in ('', 'P', 'A')"));
    q.Param("E").ComoInteiro(empresa);
    q.Param("H").ComoData(hoje);
    q.Param("H30").ComoData(hoje.addDays(30));
    q.Abrir();
    const int pendentes = q.Campo(0).ComoInteiro(), vencem = q.Campo(1).ComoInteiro(), fora = q.Campo(2).ComoInteiro();
    if (pendentes <= 0) return {};
    QString t = pendentes == 1 ? QString::fromUtf8("1 nota aguardando manifestação")
                               : QString::fromUtf8("%1 notas aguardando manifestação").arg(pendentes);
    if (vencem > 0) t += QStringLiteral("  ·  %1 %2 em até 30 dias").arg(vencem).arg(vencem == 1 ? QStringLiteral("vence") : QStringLiteral("vencem"));
    if (fora > 0) t += QStringLiteral("  ·  %1 fora do prazo").arg(fora);
    return t + QStringLiteral("   (clique para abrir)");
}

bool PesquisaPorParte(TConexao& c, int empresa) {
    TConsulta q(c, QStringLiteral("select PESQUISA_POR_PARTE from EMPRESA where CODIGO = :E"));
    q.Param("E").ComoInteiro(empresa);
    q.Abrir();
    return !q.Vazia() && q.Campo(0).ComoTexto().trimmed() == QLatin1String("S");
}

TBotoes BotoesDe(const QString& s) {
    if (s == QLatin1String("P")) return {true, true, false};
    if (s == QLatin1String("A")) return {true, true, true};
    return {false, false, true};
}
TEtiqueta EtiquetaDaSituacao(const QString& situacao) {
    const QString s = situacao.trimmed().toUpper();
    if (s == QLatin1String("C")) return {QStringLiteral("COMPRA"), QStringLiteral("#9553DB")};
    if (s == QLatin1String("M")) return {QStringLiteral("ACEITA"), QStringLiteral("#198754")};
    if (s == QLatin1String("D")) return {QStringLiteral("RECUSADA"), QStringLiteral("#DC3545")};
    if (s == QLatin1String("A")) return {QString::fromUtf8("CIÊNCIA"), QStringLiteral("#0D6EFD")};
    if (s == QLatin1String("N")) return {QString::fromUtf8("NÃO REALIZ."), QStringLiteral("#6C757D")};
    return {QStringLiteral("PENDENTE"), QStringLiteral("#B98900")};
}
}  // namespace ListaManifesto
