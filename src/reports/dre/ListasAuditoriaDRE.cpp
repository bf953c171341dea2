#include "reports/dre/ListasAuditoriaDRE.h"

#include "platform/db/Consulta.h"
#include "reports/dre/AuditorDRE.h"
#include "reports/dre/CondicoesAuditoriaDRE.h"
#include "reports/dre/DRE.h"

#include <QDate>
#include <algorithm>

using namespace CondicoesAuditoriaDRE;

namespace {
QString Data(const TCampo& c) { return c.EhNulo() ? QString() : c.ComoData().toString(QStringLiteral("dd/MM/yyyy")); }
QString Valor(const Decimal& v) { return ValorBrasileiro(v); }
QString Inteiro(int v) { return QString::number(v); }
// A quantity with up to three decimals and the Brazilian comma.
QString Qtd(const Decimal& v) {
    QString t = v.Arredondado(3).ParaTexto();
    if (t.contains(QLatin1Char('.'))) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(QLatin1Char('.'))) t.chop(1);
    }
    return t.replace(QLatin1Char('.'), QLatin1Char(','));
}

// The latest purchase's unit value of the product p (positive values only).
const char* const UltimaCompra =
    "COALESCE((SELECT FIRST 1 ci.VL_UNITARIO FROM COMPRA_ITENS ci JOIN COMPRA co ON co.ID = ci.FK_COMPRA "
    "WHERE ci.FK_PRODUTO = p.CODIGO AND ci.VL_UNITARIO > 0 ORDER BY co.DTENTRADA DESC, co.ID DESC), 0)";

TConsulta Abrir(TConexao& conexao, int empresa, const QString& sql) {
    TConsulta q(conexao, sql);
    if (sql.contains(QLatin1String(":EMP"))) q.Param(QStringLiteral("EMP")).ComoInteiro(empresa);
    if (sql.contains(QLatin1String(":DI"))) {
        QDate ini, fim;
        TAuditorDRE::PeriodoPadrao(ini, fim);
        q.Param(QStringLiteral("DI")).ComoData(ini);
        q.Param(QStringLiteral("DF")).ComoData(fim);
    }
    q.Abrir();
    return q;
}

template <typename F>
void CadaLinha(TConsulta& q, F&& f) {
    for (; !q.Eof(); q.Proximo()) f(q);
}

TListaAuditoria Devolucoes(TConexao& cx, int emp) {
    TListaAuditoria l{{QStringLiteral("Data"), QStringLiteral("Lançamento"), QStringLiteral("Histórico"),
                       QStringLiteral("Conta atual (errada)"), QStringLiteral("Valor")}, {4}, {}};
    TConsulta q = Abrir(cx, emp, QStringLiteral("SELECT c.CODIGO, c.EMISSAO, c.HISTORICO, pl.DESCRICAO, COALESCE(c.SAIDA, 0) FROM CAIXA c "
                                                "LEFT JOIN PLANO pl ON pl.CODIGO = c.FKPLANO WHERE c.EMPRESA = :EMP AND %1 ORDER BY c.EMISSAO DESC, c.CODIGO DESC")
                                     .arg(QLatin1String(DevolucoesEmDespesa)));
    CadaLinha(q, [&](TConsulta& q) {
        TLinhaAuditoria r;
        r.Chave = q.Campo(0).ComoInteiro();
        r.Textos = {Data(q.Campo(1)), Inteiro(r.Chave), q.Campo(2).ComoTexto(), q.Campo(3).ComoTexto(), Valor(q.Campo(4).ComoDecimal())};
        l.Linhas.push_back(r);
    });
    return l;
}

TListaAuditoria Titulos(TConexao& cx, int emp) {
    TListaAuditoria l{{QStringLiteral("Emissão"), QStringLiteral("Título"), QStringLiteral("Documento"), QStringLiteral("Fornecedor"),
                       QStringLiteral("Histórico"), QStringLiteral("Valor"), QStringLiteral("Sugestão")}, {5}, {}};
    TConsulta q = Abrir(cx, emp, QStringLiteral(
        "SELECT t.CODIGO, t.DATA, t.DOC, COALESCE(t.FKFORNECE, 0), ps.RAZAO, t.HISTORICO, t.VALOR, "
        "(SELECT FIRST 1 pl.DESCRICAO FROM CPAGAR t2 JOIN CPPAGAMENTO pg ON pg.FKPAGAR = t2.CODIGO JOIN PLANO pl ON pl.CODIGO = pg.FKPLANO "
        "WHERE t2.FKFORNECE = t.FKFORNECE AND pg.FKPLANO > 0 ORDER BY t2.DATA DESC, t2.CODIGO DESC) "
        "FROM CPAGAR t LEFT JOIN PESSOA ps ON ps.CODIGO = t.FKFORNECE WHERE %1 ORDER BY t.DATA DESC, t.CODIGO DESC")
                                     .arg(QLatin1String(TitulosSemConta)));
    CadaLinha(q, [&](TConsulta& q) {
        TLinhaAuditoria r;
        r.Chave = q.Campo(0).ComoInteiro();
        r.Fornecedor = q.Campo(3).ComoInteiro();
        r.Nome = q.Campo(4).EhNulo() ? QStringLiteral("(sem fornecedor)") : q.Campo(4).ComoTexto();
        r.Textos = {Data(q.Campo(1)), Inteiro(r.Chave), q.Campo(2).ComoTexto(), r.Nome, q.Campo(5).ComoTexto(),
                    Valor(q.Campo(6).ComoDecimal()), q.Campo(7).ComoTexto()};
        l.Linhas.push_back(r);
    });
    return l;
}

TListaAuditoria SemCusto(TConexao& cx, int emp) {
    TListaAuditoria l{{QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Preço"), QStringLiteral("Qtd vendida"),
                       QStringLiteral("Receita"), QStringLiteral("Custo sugerido")}, {2, 3, 4, 5}, {}};
    TConsulta q = Abrir(cx, emp, QStringLiteral(
        "SELECT p.CODIGO, p.DESCRICAO, COALESCE(p.PR_VENDA, 0), SUM(d.QTD), SUM(d.TOTAL), %1 FROM VENDAS_DETALHE d "
        "JOIN VENDAS_MASTER v ON v.CODIGO = d.FKVENDA JOIN PRODUTO p ON p.CODIGO = d.ID_PRODUTO WHERE v.FKEMPRESA = :EMP "
        "AND v.SITUACAO = 'F' AND d.SITUACAO = 'F' AND v.DATA_SAIDA BETWEEN :DI AND :DF AND COALESCE(p.PR_CUSTO, 0) = 0 "
        "AND COALESCE(d.PR_CUSTO, 0) = 0 GROUP BY p.CODIGO, p.DESCRICAO, p.PR_VENDA ORDER BY 5 DESC, 1")
                                     .arg(QLatin1String(UltimaCompra)));
    CadaLinha(q, [&](TConsulta& q) {
        TLinhaAuditoria r;
        r.Chave = q.Campo(0).ComoInteiro();
        r.Preco = q.Campo(2).ComoDecimal();
        r.Textos = {Inteiro(r.Chave), q.Campo(1).ComoTexto(), Valor(r.Preco), Qtd(q.Campo(3).ComoDecimal()),
                    Valor(q.Campo(4).ComoDecimal()), Valor(q.Campo(5).ComoDecimal())};
        l.Linhas.push_back(r);
    });
    return l;
}

QString Natureza(const QString& dc) {
    if (dc == QLatin1String("D")) return QStringLiteral("Despesa");
    if (dc == QLatin1String("C")) return QStringLiteral("Receita");
    return QStringLiteral("(indefinida)");
}

TListaAuditoria Contas(TConexao& cx, int emp) {
    TListaAuditoria l{{QStringLiteral("Código"), QStringLiteral("Conta"), QStringLiteral("Natureza"), QStringLiteral("Títulos"),
                       QStringLiteral("Valor dos títulos"), QStringLiteral("Pagamentos"), QStringLiteral("Lançamentos")}, {3, 4, 5, 6}, {}};
    TConsulta q = Abrir(cx, emp, QStringLiteral(
        "SELECT pl.CODIGO, pl.DESCRICAO, TRIM(COALESCE(pl.DC, '')), "
        "(SELECT COUNT(*) FROM CPAGAR t WHERE t.FK_PLANO = pl.CODIGO AND t.FKEMPRESA = :EMP) AS QTD, "
        "(SELECT COALESCE(SUM(t.VALOR), 0) FROM CPAGAR t WHERE t.FK_PLANO = pl.CODIGO AND t.FKEMPRESA = :EMP) AS VL, "
        "(SELECT COUNT(*) FROM CPPAGAMENTO pg WHERE pg.FKPLANO = pl.CODIGO), (SELECT COUNT(*) FROM CAIXA c WHERE c.FKPLANO = pl.CODIGO) "
        "FROM PLANO pl WHERE (pl.FKEMPRESA = :EMP OR pl.FKEMPRESA IS NULL) AND COALESCE(TRIM(pl.GRUPO_DRE), '') = '' "
        "ORDER BY 5 DESC, 4 DESC, 2"));
    CadaLinha(q, [&](TConsulta& q) {
        TLinhaAuditoria r;
        r.Chave = q.Campo(0).ComoInteiro();
        r.Nome = q.Campo(2).ComoTexto();
        r.Textos = {Inteiro(r.Chave), q.Campo(1).ComoTexto(), Natureza(r.Nome), Inteiro(q.Campo(3).ComoInteiro()),
                    Valor(q.Campo(4).ComoDecimal()), Inteiro(q.Campo(5).ComoInteiro()), Inteiro(q.Campo(6).ComoInteiro())};
        l.Linhas.push_back(r);
    });
    return l;
}

TListaAuditoria CustoIrreal(TConexao& cx, int emp) {
    TListaAuditoria l{{QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Un"), QStringLiteral("Custo"),
                       QStringLiteral("Preço"), QStringLiteral("Custo/Preço"), QStringLiteral("Causa provável"),
                       QStringLiteral("Última compra"), QStringLiteral("Qtd vendida"), QStringLiteral("CMV inflado")},
                      {3, 4, 5, 7, 8, 9}, {}};
    const QString vendido = QStringLiteral(
        "FROM VENDAS_DETALHE d JOIN VENDAS_MASTER v ON v.CODIGO = d.FKVENDA WHERE d.ID_PRODUTO = p.CODIGO AND v.FKEMPRESA = :EMP "
        "AND v.SITUACAO = 'F' AND d.SITUACAO = 'F' AND v.DATA_SAIDA BETWEEN :DI AND :DF AND COALESCE(d.PR_CUSTO, 0) = 0");
    TConsulta q = Abrir(cx, emp, QStringLiteral(
        "SELECT p.CODIGO, p.DESCRICAO, p.UNIDADE, p.PR_CUSTO, p.PR_VENDA, %1, (SELECT COALESCE(SUM(d.QTD), 0) %2) "
        "FROM PRODUTO p WHERE p.PR_CUSTO > 0 AND p.PR_VENDA > 0 AND p.PR_CUSTO > 10 * p.PR_VENDA")
                                     .arg(QLatin1String(UltimaCompra), vendido));
    struct TOrdem { Decimal inflado, razao; TLinhaAuditoria linha; };
    std::vector<TOrdem> linhas;
    CadaLinha(q, [&](TConsulta& q) {
        TLinhaAuditoria r;
        r.Chave = q.Campo(0).ComoInteiro();
        r.Custo = q.Campo(3).ComoDecimal();
        r.Preco = q.Campo(4).ComoDecimal();
        const Decimal razao = RazaoCustoPreco(r.Custo, r.Preco), qtd = q.Campo(6).ComoDecimal(), inflado = (qtd * r.Custo).Arredondado(2);
        r.Nome = CausaDoCustoIrreal(razao);
        r.Textos = {Inteiro(r.Chave), q.Campo(1).ComoTexto(), q.Campo(2).ComoTexto(), Valor(r.Custo), Valor(r.Preco),
                    razao.ParaTexto().replace(QLatin1Char('.'), QLatin1Char(',')), r.Nome, Valor(q.Campo(5).ComoDecimal()),
                    Qtd(qtd), Valor(inflado)};
        linhas.push_back({inflado, razao, r});
    });
    std::stable_sort(linhas.begin(), linhas.end(), [](const TOrdem& a, const TOrdem& b) {
        return a.inflado != b.inflado ? a.inflado > b.inflado : a.razao > b.razao;
    });
    for (const TOrdem& o : linhas) l.Linhas.push_back(o.linha);
    return l;
}

TListaAuditoria VendasVazias(TConexao& cx, int emp) {
    TListaAuditoria l{{QStringLiteral("Corrige?"), QStringLiteral("Por que não corrige"), QStringLiteral("Data"), QStringLiteral("Venda"),
                       QStringLiteral("Origem"), QStringLiteral("Usuário"), QStringLiteral("Total")}, {6}, {}};
    TConsulta q = Abrir(cx, emp, QStringLiteral(
        "SELECT v.CODIGO, v.DATA_SAIDA, v.TELA, u.LOGIN, COALESCE(v.TOTAL, 0), CASE "
        "WHEN EXISTS (SELECT 1 FROM NFCE_MASTER n WHERE n.FK_VENDA = v.CODIGO AND COALESCE(n.SITUACAO, '') <> 'C') THEN 'tem NFC-e autorizada' "
        "WHEN EXISTS (SELECT 1 FROM NFE_MASTER m WHERE m.FKVENDA = v.CODIGO AND m.SITUACAO = '2') THEN 'tem NF-e autorizada' "
        "WHEN EXISTS (SELECT 1 FROM CRECEBER r WHERE r.FK_VENDA = v.CODIGO) THEN 'tem titulo a receber' "
        "WHEN EXISTS (SELECT 1 FROM VENDAS_FPG f WHERE f.VENDAS_MASTER = v.CODIGO) THEN 'tem forma de pagamento' ELSE '' END "
        "FROM VENDAS_MASTER v LEFT JOIN USUARIOS u ON u.CODIGO = v.FK_USUARIO WHERE v.FKEMPRESA = :EMP AND v.SITUACAO = 'F' "
        "AND COALESCE(v.TOTAL, 0) <= 0 AND NOT EXISTS (SELECT 1 FROM VENDAS_DETALHE d WHERE d.FKVENDA = v.CODIGO) "
        "ORDER BY v.DATA_SAIDA DESC, v.CODIGO DESC"));
    CadaLinha(q, [&](TConsulta& q) {
        TLinhaAuditoria r;
        r.Chave = q.Campo(0).ComoInteiro();
        const QString motivo = q.Campo(5).ComoTexto().trimmed();
        r.Corrige = motivo.isEmpty();
        r.Textos = {r.Corrige ? QStringLiteral("SIM") : QStringLiteral("NAO"), motivo, Data(q.Campo(1)), Inteiro(r.Chave),
                    q.Campo(2).ComoTexto(), q.Campo(3).ComoTexto(), Valor(q.Campo(4).ComoDecimal())};
        l.Linhas.push_back(r);
    });
    std::stable_partition(l.Linhas.begin(), l.Linhas.end(), [](const TLinhaAuditoria& r) { return r.Corrige; });
    return l;
}

TListaAuditoria NfceOrfas(TConexao& cx, int emp) {
    TListaAuditoria l{{QStringLiteral("Número"), QStringLiteral("Série"), QStringLiteral("Emissão"), QStringLiteral("Valor"),
                       QStringLiteral("Venda"), QStringLiteral("Cancelada em"), QStringLiteral("Motivo"), QStringLiteral("Chave")}, {3}, {}};
    TConsulta q = Abrir(cx, emp, QStringLiteral(
        "SELECT n.CODIGO, n.NUMERO, n.SERIE, n.DATA_EMISSAO, n.TOTAL, n.FK_VENDA, v.DATA_CANCELAMENTO, v.MOTIVO_CANCELAMENTO, n.CHAVE "
        "FROM NFCE_MASTER n JOIN VENDAS_MASTER v ON v.CODIGO = n.FK_VENDA WHERE n.FKEMPRESA = :EMP AND n.SITUACAO = 'T' "
        "AND n.NUMERO > 0 AND v.SITUACAO = 'C' ORDER BY n.DATA_EMISSAO DESC, n.CODIGO DESC"));
    CadaLinha(q, [&](TConsulta& q) {
        TLinhaAuditoria r;
        r.Chave = q.Campo(0).ComoInteiro();
        r.Textos = {Inteiro(q.Campo(1).ComoInteiro()), q.Campo(2).ComoTexto(), Data(q.Campo(3)), Valor(q.Campo(4).ComoDecimal()),
                    Inteiro(q.Campo(5).ComoInteiro()), Data(q.Campo(6)), q.Campo(7).ComoTexto(), q.Campo(8).ComoTexto()};
        l.Linhas.push_back(r);
    });
    return l;
}
}  // namespace

int TListaAuditoria::Corrigiveis() const {
    return static_cast<int>(std::count_if(Linhas.begin(), Linhas.end(), [](const TLinhaAuditoria& r) { return r.Corrige; }));
}

const QList<TGrupoAuditoria>& GruposDaAuditoria() {
    static const QList<TGrupoAuditoria> grupos{
        {QStringLiteral("Despesa administrativa"), QStringLiteral("DOP"), QStringLiteral("ADMINISTRATIVAS")},
        {QStringLiteral("Despesa com vendas"), QStringLiteral("DOP"), QStringLiteral("VENDAS")},
        {QStringLiteral("Despesa geral"), QStringLiteral("DOP"), QStringLiteral("GERAIS")},
        {QStringLiteral("Despesa financeira (juros, tarifa)"), QStringLiteral("DFI"), {}},
        {QStringLiteral("Receita financeira (rendimento)"), QStringLiteral("RFI"), {}},
        {QStringLiteral("Dedução da receita (imposto, devolução)"), QStringLiteral("DED"), {}},
        {QStringLiteral("Custo da mercadoria vendida"), QStringLiteral("CMV"), {}},
        {QStringLiteral("Receita de venda"), QStringLiteral("REC"), {}},
        {QStringLiteral("IRPJ / CSLL"), QStringLiteral("IRP"), {}},
        {QStringLiteral("Fora da DRE (patrimonial, transferência)"), QStringLiteral("NAO"), {}},
    };
    return grupos;
}

int GrupoPreSelecionado(const QString& dc) {
    if (dc == QLatin1String("C")) return 7;
    if (dc == QLatin1String("D")) return 0;
    return -1;
}

Decimal RazaoCustoPreco(const Decimal& custo, const Decimal& preco) {
    return preco > Decimal() ? custo.Dividido(preco, 1) : Decimal();
}

QString CausaDoCustoIrreal(const Decimal& razao) {
    if (razao >= Decimal::DeInteiro(95) && razao <= Decimal::DeInteiro(105)) return QStringLiteral("Casa decimal (dividir por 100)");
    if (razao >= Decimal::DeInteiro(950) && razao <= Decimal::DeInteiro(1050)) return QStringLiteral("Casa decimal (dividir por 1000)");
    return QStringLiteral("Fator de embalagem?");
}

QString FatorDaCausa(const QString& causa) {
    if (causa.contains(QLatin1String("1000"))) return QStringLiteral("1000");
    if (causa.contains(QLatin1String("100"))) return QStringLiteral("100");
    return {};
}

QString LegendaDaAba(TAbaAuditoria aba, int qtd, int listadas) {
    static const char* const prefixos[QtdAbasAuditoria] = {"1 · Devoluções (", "2 · Títulos (", "3 · Sem custo (", "4 · Contas (",
                                                           "5 · Custo irreal (", "6 · Vendas vazias (", "7 · NFC-e ("};
    QString t = QString::fromUtf8(prefixos[static_cast<int>(aba)]) + QString::number(qtd);
    if (aba == TAbaAuditoria::VendasVazias && listadas > qtd) t += QStringLiteral(" de ") + QString::number(listadas);
    return t + QLatin1Char(')');
}

QString TextoDoResumo(const QList<bool>& carregadas, const QList<Decimal>& valores) {
    static const char* const frases[QtdAbasAuditoria] = {"em devolução lançada como despesa", "em títulos sem conta",
                                                         "de receita sem custo", "em contas sem grupo",
                                                         "de CMV inflado por custo irreal", nullptr, "em NFC-e de venda cancelada"};
    QStringList partes;
    int faltam = 0;
    for (int i = 0; i < QtdAbasAuditoria; ++i) {
        if (!carregadas.value(i)) {
            ++faltam;
            continue;
        }
        const Decimal v = valores.value(i);
        if (v == Decimal() || !frases[i]) continue;
        partes << ValorBrasileiro(v) + QLatin1Char(' ') + QString::fromUtf8(frases[i]);
    }
    QString t = partes.isEmpty() ? QStringLiteral("Nada pendente no que foi conferido até agora.") : partes.join(QStringLiteral("   ·   "));
    if (faltam > 0) t += QStringLiteral("   ·   %1 aba(s) ainda não conferida(s) — abra cada uma para conferir.").arg(faltam);
    return t;
}

TListaAuditoria LerListaAuditoria(TConexao& conexao, int empresa, TAbaAuditoria aba) {
    switch (aba) {
    case TAbaAuditoria::Devolucoes: return Devolucoes(conexao, empresa);
    case TAbaAuditoria::Titulos: return Titulos(conexao, empresa);
    case TAbaAuditoria::SemCusto: return SemCusto(conexao, empresa);
    case TAbaAuditoria::Contas: return Contas(conexao, empresa);
    case TAbaAuditoria::CustoIrreal: return CustoIrreal(conexao, empresa);
    case TAbaAuditoria::VendasVazias: return VendasVazias(conexao, empresa);
    case TAbaAuditoria::NfceOrfas: return NfceOrfas(conexao, empresa);
    }
    return {};
}

std::vector<TContaDoPlano> LerContasDeDespesa(TConexao& conexao) {
    TConsulta q = Abrir(conexao, 0, QStringLiteral("SELECT CODIGO, DESCRICAO FROM PLANO WHERE DC = 'D' ORDER BY DESCRICAO, CODIGO"));
    std::vector<TContaDoPlano> r;
    CadaLinha(q, [&](TConsulta& q) { r.push_back({q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto()}); });
    return r;
}

TConsulta LerNfceOrfasParaImpressao(TConexao& conexao, int empresa) {
    return Abrir(conexao, empresa, QStringLiteral(
        "SELECT n.DATA_EMISSAO AS EMISSAO, n.NUMERO, n.SERIE, n.CHAVE, n.FK_VENDA AS VENDA, v.DATA_CANCELAMENTO AS CANCELADA, "
        "n.TOTAL AS VALOR FROM NFCE_MASTER n JOIN VENDAS_MASTER v ON v.CODIGO = n.FK_VENDA WHERE n.FKEMPRESA = :EMP "
        "AND n.SITUACAO = 'T' AND n.NUMERO > 0 AND v.SITUACAO = 'C' ORDER BY n.DATA_EMISSAO DESC, n.CODIGO DESC"));
}
