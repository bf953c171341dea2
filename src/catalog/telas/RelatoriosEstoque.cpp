#include "catalog/telas/RelatoriosEstoque.h"
#include "catalog/RelatoriosDeEstoque.h"

#include "catalog/telas/BarraDaTela.h"
#include "catalog/telas/JanelaDeEstoque.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "platform/db/Consulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"
#include "ui/reports/RelatorioHtml.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QVBoxLayout>
#include <vector>

namespace {
const QString kAtencao = QString::fromUtf8("Atenção");

struct TColDef {
    const char* titulo;
    const char* campo;
    TAlinRel alin;
    const char* formato;
    bool total;
};

struct TDefRel {
    QString Titulo, Subtitulo;
    QStringList Infos;
    std::vector<TColDef> Colunas;
    QString Sql;
    QVariantList Params;
    // A column whose change starts a group (a kit, a product with a grid).
    QString Grupo = {};
};

// Runs the report; true when it had rows (and was opened).
bool Gerar(const TDefRel& def) {
    QApplication::setOverrideCursor(Qt::WaitCursor);
    struct TCursor {
        ~TCursor() { QApplication::restoreOverrideCursor(); }
    } cursor;
    TRelatorioHtml r(def.Titulo, def.Subtitulo);
    for (const QString& i : def.Infos) r.AddInfo(i);
    if (!def.Grupo.isEmpty()) {
        r.DefinirGrupo(def.Grupo);
        r.AddGrupoColuna(QString(), def.Grupo, TAlinRel::raEsquerda, QString());
    }
    for (const TColDef& c : def.Colunas)
        r.AddColuna(QString::fromUtf8(c.titulo), QLatin1String(c.campo), c.alin, QLatin1String(c.formato), c.total);
    r.ExecutarSQL(def.Sql, def.Params);
    if (r.QtdLinhas() == 0) return false;
    r.Abrir();
    return true;
}

bool PeriodoValido(const QDate& de, const QDate& ate) {
    if (ate >= de) return true;
    Avisar(kAtencao, QString::fromUtf8("Período inválido: a data final é menor que a inicial."));
    return false;
}

QString Periodo(const QDate& de, const QDate& ate) {
    return QString::fromUtf8("Período: ") + de.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" a ") +
           ate.toString(QStringLiteral("dd/MM/yyyy"));
}

int Contar(TDados& d, const QString& sql, const QVariantList& valores) {
    TConsulta q(d.Conexao, sql);
    const QStringList nomes = {QStringLiteral("EMP"), QStringLiteral("D1"), QStringLiteral("D2"), QStringLiteral("E1"),
                               QStringLiteral("E2")};
    int i = 0;
    for (const QString& n : nomes)
        if (sql.contains(QLatin1Char(':') + n + QLatin1Char(' ')) || sql.endsWith(QLatin1Char(':') + n) ||
            sql.contains(QLatin1Char(':') + n + QLatin1Char(')')))
            q.Param(n) = valores.value(i++);
    q.Abrir();
    return q.Campo(0).ComoInteiro();
}

const char* const kSemValidade =
    "select count(*) from ESTOQUE_LOTE el join PRODUTO p on p.CODIGO = el.FK_PRODUTO where (el.ATIVO is null or el.ATIVO = "
    "'S') and el.DT_VALIDADE is null and coalesce(el.QTD, 0) > 0 and p.EMPRESA = :EMP";
const char* const kSaldoForaDoLote =
    "select count(*) from PRODUTO p where p.CONTROLA_LOTE = 'S' and p.EMPRESA = :EMP and abs(coalesce(p.QTD_ATUAL, 0) - "
    "coalesce((select sum(el.QTD) from ESTOQUE_LOTE el where el.FK_PRODUTO = p.CODIGO and (el.ATIVO is null or el.ATIVO = "
    "'S')), 0)) > 0.001";

QString AvisoSemValidade(TDados& d) {
    const int n = Contar(d, QLatin1String(kSemValidade), {d.idEmpresa});
    return n > 0 ? QString::fromUtf8("Atenção: ") + QString::number(n) +
                       QString::fromUtf8(" lote(s) com saldo estão sem validade informada e ficaram de fora desta lista. A "
                                         "validade se informa na aba Lote / Validade do cadastro do produto.")
                 : QString();
}

QString AvisoForaDoLote(TDados& d) {
    const int n = Contar(d, QLatin1String(kSaldoForaDoLote), {d.idEmpresa});
    return n > 0 ? QString::number(n) + QString::fromUtf8(" produto(s) que controlam lote têm saldo em estoque diferente da soma "
                                                          "dos lotes - essa diferença entrou sem lote e não aparece aqui.")
                 : QString();
}

const QString kNcmInvalido = QStringLiteral(
    "(coalesce(p.SERVICO, 'N') <> 'S' and char_length(replace(trim(coalesce(p.NCM, '')), '.', '')) <> 8)");
const QString kVendidosNoPeriodo = QStringLiteral(
    "from VENDAS_DETALHE vd join VENDAS_MASTER vm on vm.CODIGO = vd.FKVENDA join PRODUTO p on p.CODIGO = vd.ID_PRODUTO where "
    "vm.SITUACAO = 'F' and cast(vm.DATA_EMISSAO as date) between :D1 and :D2 and coalesce(vm.FKEMPRESA, :E1) = :E2 ");

void Datas(QWidget* pai, QGridLayout* g, int linha, QDateEdit*& de, QDateEdit*& ate) {
    const QDate hoje = QDate::currentDate();
    g->addWidget(new QLabel(QString::fromUtf8("Período:"), pai), linha, 0);
    de = new QDateEdit(QDate(hoje.year(), hoje.month(), 1), pai);
    de->setObjectName(QStringLiteral("dtIni"));
    ate = new QDateEdit(hoje, pai);
    ate->setObjectName(QStringLiteral("dtFim"));
    for (QDateEdit* d : {de, ate}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    }
    g->addWidget(de, linha, 1);
    g->addWidget(new QLabel(QString::fromUtf8("até"), pai), linha, 2);
    g->addWidget(ate, linha, 3);
}

// A report button with its explanation beside it.
void Botao(QWidget* pai, QGridLayout* g, int linha, const char* legenda, const char* dica, std::function<void()> acao) {
    auto* b = CriarBotao(pai, QString::fromUtf8(legenda), QString::fromUtf8(dica), std::move(acao), tmCheio, ebPrimario);
    b->setMinimumWidth(300);
    b->setFixedHeight(34);
    g->addWidget(b, linha, 0, 1, 2);
    g->addWidget(new QLabel(QString::fromUtf8(dica), pai), linha, 2, 1, 2);
}
}  // namespace

// ---------------------------------------------------------------- returns

bool RelDevolucoesDeVenda(TDados&, const QDate& de, const QDate& ate) {
    if (!PeriodoValido(de, ate)) return false;
    const TDefRel def{
        QString::fromUtf8("Devoluções de Venda no Período"), Periodo(de, ate), {},
        {{"Nº", "CODIGO", TAlinRel::raCentro, "inteiro", false}, {"Data", "DATA", TAlinRel::raCentro, "data", false},
         {"Cliente", "CLIENTE", TAlinRel::raEsquerda, "", false}, {"Venda Nº", "VENDA", TAlinRel::raCentro, "inteiro", false},
         {"Destino", "DESTINO", TAlinRel::raCentro, "", false}, {"Situação", "SITUACAO", TAlinRel::raCentro, "", false},
         {"NF-e Nº", "NFE", TAlinRel::raCentro, "", false}, {"Finalizada por", "FINALIZOU", TAlinRel::raCentro, "", false},
         {"Valor R$", "TOTAL", TAlinRel::raDireita, "moeda", true}},
        QStringLiteral("select dm.CODIGO, dm.DATA, p.RAZAO CLIENTE, dm.FK_VENDA VENDA, coalesce(dm.TIPO_DEVOLUCAO, '') DESTINO, "
                       "case dm.SITUACAO when 'A' then 'ABERTA' when 'F' then 'FINALIZADA' when 'C' then 'CANCELADA' else "
                       "dm.SITUACAO end SITUACAO, nm.NUMERO NFE, u.LOGIN FINALIZOU, dm.TOTAL from DEVOLUCAO_MASTER dm left join "
                       "PESSOA p on p.CODIGO = dm.FK_CLIENTE left join NFE_MASTER nm on nm.CODIGO = dm.FK_NFE left join USUARIOS "
                       "u on u.CODIGO = dm.FK_USUARIO_FINALIZACAO where dm.DATA between :D1 and :D2 order by dm.CODIGO"),
        {de, ate}};
    if (Gerar(def)) return true;
    Avisar(kAtencao, QString::fromUtf8("Nenhuma devolução de venda no período informado."));
    return false;
}

bool RelTaxaDeDevolucao(TDados&, const QDate& de, const QDate& ate) {
    if (!PeriodoValido(de, ate)) return false;
    const TDefRel def{
        QString::fromUtf8("Taxa de Devolução por Produto"),
        Periodo(de, ate) + QString::fromUtf8(" (vendas finalizadas x devoluções ativas/finalizadas)"), {},
        {{"Cód.", "CODIGO", TAlinRel::raCentro, "inteiro", false}, {"Produto", "DESCRICAO", TAlinRel::raEsquerda, "", false},
         {"Qtd. Vendida", "QTD_VENDIDA", TAlinRel::raDireita, "qtd", false},
         {"Qtd. Devolvida", "QTD_DEVOLVIDA", TAlinRel::raDireita, "qtd", false},
         {"Taxa Dev.", "TAXA", TAlinRel::raDireita, "perc", false}},
        QStringLiteral("select pr.CODIGO, pr.DESCRICAO, coalesce(v.QTD_VENDIDA, 0) QTD_VENDIDA, d.QTD_DEVOLVIDA, case when "
                       "coalesce(v.QTD_VENDIDA, 0) > 0 then (d.QTD_DEVOLVIDA * 100.0) / v.QTD_VENDIDA end TAXA from (select "
                       "dd.FK_PRODUTO, sum(dd.QTD) QTD_DEVOLVIDA from DEVOLUCAO_DETALHE dd join DEVOLUCAO_MASTER dm on dm.CODIGO = "
                       "dd.FK_DEVOLUCAO where dm.SITUACAO in ('A', 'F') and dm.DATA between :D1 and :D2 group by dd.FK_PRODUTO) d "
                       "join PRODUTO pr on pr.CODIGO = d.FK_PRODUTO left join (select vd.ID_PRODUTO, sum(vd.QTD) QTD_VENDIDA from "
                       "VENDAS_DETALHE vd join VENDAS_MASTER vm on vm.CODIGO = vd.FKVENDA where vm.SITUACAO = 'F' and "
                       "cast(vm.DATA_EMISSAO as date) between :D3 and :D4 group by vd.ID_PRODUTO) v on v.ID_PRODUTO = "
                       "d.FK_PRODUTO order by 5 desc nulls last, pr.DESCRICAO"),
        {de, ate, de, ate}};
    if (Gerar(def)) return true;
    Avisar(kAtencao, QString::fromUtf8("Nenhuma devolução no período informado."));
    return false;
}

bool RelCreditosDeClientes(TDados&) {
    const TDefRel def{
        QString::fromUtf8("Créditos de Clientes em Aberto"), QString::fromUtf8("Posição atual (independe do período)"), {},
        {{"Cód.", "CODIGO", TAlinRel::raCentro, "inteiro", false}, {"Cliente", "CLIENTE", TAlinRel::raEsquerda, "", false},
         {"Últ. Movimento", "ULT_MOV", TAlinRel::raCentro, "data", false},
         {"Saldo R$", "SALDO", TAlinRel::raDireita, "moeda", true}},
        QStringLiteral("select p.CODIGO, p.RAZAO CLIENTE, max(cc.DATA) ULT_MOV, sum(case when cc.TIPO = 'G' then cc.VALOR else "
                       "-cc.VALOR end) SALDO from CLIENTE_CREDITO cc left join PESSOA p on p.CODIGO = cc.FK_CLIENTE group by "
                       "p.CODIGO, p.RAZAO having sum(case when cc.TIPO = 'G' then cc.VALOR else -cc.VALOR end) > 0.005 order by 4 "
                       "desc"),
        {}};
    if (Gerar(def)) return true;
    Avisar(kAtencao, QString::fromUtf8("Nenhum cliente com crédito em aberto."));
    return false;
}

bool RelEstoqueAvariado(TDados&) {
    const TDefRel def{
        QStringLiteral("Estoque Avariado"), QString::fromUtf8("Posição atual - custo pelo preço de custo do cadastro"), {},
        {{"Cód.", "CODIGO", TAlinRel::raCentro, "inteiro", false}, {"Produto", "DESCRICAO", TAlinRel::raEsquerda, "", false},
         {"Un.", "UNIDADE", TAlinRel::raCentro, "", false}, {"Qtd. Avariada", "QTD_AVARIADA", TAlinRel::raDireita, "qtd", false},
         {"Custo Unit. R$", "CUSTO_UNIT", TAlinRel::raDireita, "moeda", false},
         {"Custo Total R$", "CUSTO_TOTAL", TAlinRel::raDireita, "moeda", true}},
        QStringLiteral("select p.CODIGO, p.DESCRICAO, p.UNIDADE, coalesce(p.ESTOQUE_AVARIADO, 0) QTD_AVARIADA, coalesce(p.PR_CUSTO, "
                       "0) CUSTO_UNIT, coalesce(p.ESTOQUE_AVARIADO, 0) * coalesce(p.PR_CUSTO, 0) CUSTO_TOTAL from PRODUTO p where "
                       "coalesce(p.ESTOQUE_AVARIADO, 0) > 0 order by 6 desc"),
        {}};
    if (Gerar(def)) return true;
    Avisar(kAtencao, QString::fromUtf8("Nenhum produto com saldo no estoque avariado."));
    return false;
}

// ---------------------------------------------------------------- from the main menu

bool RelEstoqueNegativo(TDados&) {
    const TDefRel def{QString::fromUtf8("Relatório de Estoque - Negativo"),
                      QString::fromUtf8("Produtos com saldo abaixo de zero (serviços fora)"), {},
                      {{"Cód.", "CODIGO", TAlinRel::raCentro, "inteiro", false},
                       {"Produto", "DESCRICAO", TAlinRel::raEsquerda, "", false},
                       {"Saldo", "QTD_ATUAL", TAlinRel::raDireita, "qtd", false},
                       {"Preço R$", "PR_VENDA", TAlinRel::raDireita, "moeda", false}},
                      SqlEstoqueNegativo(), {}};
    if (Gerar(def)) return true;
    Informar(QString::fromUtf8("Relatório de Estoque - Negativo"), QString::fromUtf8("Nenhum produto com saldo negativo."));
    return false;
}

bool RelEstoqueMinimo(TDados&) {
    const TDefRel def{QString::fromUtf8("Relatório de Estoque - Mínimo"),
                      QString::fromUtf8("Produtos com saldo abaixo do estoque mínimo (serviços fora)"), {},
                      {{"Cód.", "CODIGO", TAlinRel::raCentro, "inteiro", false},
                       {"Produto", "DESCRICAO", TAlinRel::raEsquerda, "", false},
                       {"Saldo", "QTD_ATUAL", TAlinRel::raDireita, "qtd", false},
                       {"Mínimo", "QTD_MIN", TAlinRel::raDireita, "qtd", false},
                       {"Falta", "FALTA", TAlinRel::raDireita, "qtd", true}},
                      SqlEstoqueMinimo(), {}};
    if (Gerar(def)) return true;
    Informar(QString::fromUtf8("Relatório de Estoque - Mínimo"), QString::fromUtf8("Nenhum produto abaixo do estoque mínimo."));
    return false;
}

bool RelConferenciaDeEstoque(TDados&) {
    const TDefRel def{QString::fromUtf8("Listagem - Conferência de Estoque"),
                      QString::fromUtf8("Produtos ativos, para anotar o que foi contado"), {},
                      {{"Cód.", "CODIGO", TAlinRel::raCentro, "inteiro", false},
                       {"Produto", "DESCRICAO", TAlinRel::raEsquerda, "", false},
                       {"Saldo", "QTD_ATUAL", TAlinRel::raDireita, "qtd", false},
                       {"Contado", "CONTADO", TAlinRel::raEsquerda, "", false}},
                      SqlConferenciaDeEstoque(), {}};
    if (Gerar(def)) return true;
    Informar(QString::fromUtf8("Listagem - Conferência de Estoque"), QString::fromUtf8("Nenhum produto ativo."));
    return false;
}

bool RelEstoqueComposicao(TDados&) {
    TDefRel def{QString::fromUtf8("Relatório de Estoque - Composição"), QString::fromUtf8("Kits e os componentes de cada um"),
                {},
                {{"Componente", "COMPONENTE", TAlinRel::raEsquerda, "", false},
                 {"Quantidade", "QUANTIDADE", TAlinRel::raDireita, "qtd", false},
                 {"Preço R$", "PRECO", TAlinRel::raDireita, "moeda", false}},
                SqlEstoqueComposicao(), {}};
    def.Grupo = QStringLiteral("KIT");
    if (Gerar(def)) return true;
    Informar(QString::fromUtf8("Relatório de Estoque - Composição"), QString::fromUtf8("Nenhum produto com composição."));
    return false;
}

bool RelEstoqueGrade(TDados&) {
    TDefRel def{QString::fromUtf8("Relatório de Estoque - Grade"), QString::fromUtf8("Produtos com grade e o saldo de cada linha"),
                {},
                {{"Grade", "GRADE", TAlinRel::raEsquerda, "", false},
                 {"Quantidade", "QTD", TAlinRel::raDireita, "qtd", true},
                 {"Preço R$", "PRECO", TAlinRel::raDireita, "moeda", false}},
                SqlEstoqueGrade(), {}};
    def.Grupo = QStringLiteral("PRODUTO");
    if (Gerar(def)) return true;
    Informar(QString::fromUtf8("Relatório de Estoque - Grade"), QString::fromUtf8("Nenhum produto com grade."));
    return false;
}

// ---------------------------------------------------------------- batches

bool RelVencimentoDeLotes(TDados& d, int dias, bool semSaldo) {
    const QDate limite = QDate::currentDate().addDays(dias);
    const QString aviso1 = AvisoSemValidade(d), aviso2 = AvisoForaDoLote(d);
    TDefRel def{
        QStringLiteral("Vencimento de Lotes"),
        QStringLiteral("Vencidos + a vencer até ") + limite.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" (") +
            QString::number(dias) + QStringLiteral(" dias)"),
        {},
        {{"Validade", "DT_VALIDADE", TAlinRel::raCentro, "data", false}, {"Situação", "SITUACAO", TAlinRel::raCentro, "", false},
         {"Cód.", "CODIGO", TAlinRel::raCentro, "inteiro", false}, {"Produto", "DESCRICAO", TAlinRel::raEsquerda, "", false},
         {"Lote", "NUMERO_LOTE", TAlinRel::raCentro, "", false}, {"Un.", "UNIDADE", TAlinRel::raCentro, "", false},
         {"Qtd.", "QTD", TAlinRel::raDireita, "qtd", true}, {"Custo R$", "CUSTO_TOTAL", TAlinRel::raDireita, "moeda", true},
         {"Fornecedor", "FORNECEDOR", TAlinRel::raEsquerda, "", false}},
        QStringLiteral("select el.DT_VALIDADE, case when el.DT_VALIDADE < current_date then 'VENCIDO (' || cast(cast(current_date - "
                       "el.DT_VALIDADE as integer) as varchar(8)) || ' dias)' when el.DT_VALIDADE = current_date then 'VENCE HOJE' "
                       "else 'vence em ' || cast(cast(el.DT_VALIDADE - current_date as integer) as varchar(8)) || ' dias' end "
                       "SITUACAO, p.CODIGO, p.DESCRICAO, el.NUMERO_LOTE, p.UNIDADE, el.QTD, el.QTD * coalesce(p.PR_CUSTO, 0) "
                       "CUSTO_TOTAL, coalesce(f.RAZAO, '') FORNECEDOR from ESTOQUE_LOTE el join PRODUTO p on p.CODIGO = "
                       "el.FK_PRODUTO left join PESSOA f on f.CODIGO = el.FK_FORNECEDOR where (el.ATIVO is null or el.ATIVO = 'S') "
                       "and el.DT_VALIDADE is not null and el.DT_VALIDADE <= :LIMITE and p.EMPRESA = :EMP ") +
            (semSaldo ? QString() : QStringLiteral("and coalesce(el.QTD, 0) > 0 ")) +
            QStringLiteral("order by el.DT_VALIDADE, p.DESCRICAO"),
        {limite, d.idEmpresa}};
    for (const QString& a : {aviso1, aviso2})
        if (!a.isEmpty()) def.Infos << a;
    if (Gerar(def)) return true;
    Avisar(kAtencao, (QStringLiteral("Nenhum lote vencido ou a vencer até ") + limite.toString(QStringLiteral("dd/MM/yyyy")) +
                      QStringLiteral(".\n") + aviso1 + QStringLiteral("\n") + aviso2)
                         .trimmed());
    return false;
}

bool RelEstoquePorLote(TDados& d, bool semSaldo) {
    const QString aviso = AvisoForaDoLote(d);
    TDefRel def{
        QString::fromUtf8("Posição de Estoque por Lote"), QString::fromUtf8("Posição atual - custo pelo preço de custo do cadastro"),
        {},
        {{"Cód.", "CODIGO", TAlinRel::raCentro, "inteiro", false}, {"Produto", "DESCRICAO", TAlinRel::raEsquerda, "", false},
         {"Lote", "NUMERO_LOTE", TAlinRel::raCentro, "", false}, {"Fabricação", "DT_FABRICACAO", TAlinRel::raCentro, "data", false},
         {"Validade", "DT_VALIDADE", TAlinRel::raCentro, "data", false}, {"Un.", "UNIDADE", TAlinRel::raCentro, "", false},
         {"Qtd.", "QTD", TAlinRel::raDireita, "qtd", true}, {"Custo R$", "CUSTO_TOTAL", TAlinRel::raDireita, "moeda", true},
         {"Fornecedor", "FORNECEDOR", TAlinRel::raEsquerda, "", false}},
        QStringLiteral("select p.CODIGO, p.DESCRICAO, el.NUMERO_LOTE, el.DT_FABRICACAO, el.DT_VALIDADE, p.UNIDADE, el.QTD, el.QTD "
                       "* coalesce(p.PR_CUSTO, 0) CUSTO_TOTAL, coalesce(f.RAZAO, '') FORNECEDOR from ESTOQUE_LOTE el join PRODUTO "
                       "p on p.CODIGO = el.FK_PRODUTO left join PESSOA f on f.CODIGO = el.FK_FORNECEDOR where (el.ATIVO is null or "
                       "el.ATIVO = 'S') and p.EMPRESA = :EMP ") +
            (semSaldo ? QString() : QStringLiteral("and coalesce(el.QTD, 0) > 0 ")) +
            QStringLiteral("order by p.DESCRICAO, el.DT_VALIDADE"),
        {d.idEmpresa}};
    if (!aviso.isEmpty()) def.Infos << aviso;
    if (Gerar(def)) return true;
    Informar(QStringLiteral("Nada encontrado"),
             QStringLiteral("Nenhum lote cadastrado com saldo.\nO lote nasce na aba Lote / Validade do cadastro do produto."));
    return false;
}

// ---------------------------------------------------------------- products sold

bool RelProdutosVendidos(TDados& d, const QDate& de, const QDate& ate, TOrdemVendidos ordem, bool soSemNcm) {
    if (!PeriodoValido(de, ate)) return false;
    static const char* const ordens[] = {"p.DESCRICAO", "6 desc, p.DESCRICAO", "5 desc, p.DESCRICAO", "3, p.DESCRICAO"};
    TDefRel def{
        QStringLiteral("Produtos Vendidos por Período (Sintético)"),
        Periodo(de, ate) + QString::fromUtf8(" - consolidado por produto (sem abertura por mês)") +
            (soSemNcm ? QString::fromUtf8(" - SOMENTE PRODUTOS SEM NCM VÁLIDO") : QString()),
        {QStringLiteral("Somente vendas FINALIZADAS da empresa logada; canceladas e abertas não entram.")},
        {{"Cód.", "CODIGO", TAlinRel::raCentro, "inteiro", false}, {"Produto", "DESCRICAO", TAlinRel::raEsquerda, "", false},
         {"NCM", "NCM", TAlinRel::raCentro, "", false}, {"Un.", "UNIDADE", TAlinRel::raCentro, "", false},
         {"Qtd. Vendida", "QTD_VENDIDA", TAlinRel::raDireita, "qtd", false},
         {"Valor Total R$", "VALOR_TOTAL", TAlinRel::raDireita, "moeda", true}},
        QStringLiteral("select p.CODIGO, p.DESCRICAO, case when char_length(replace(trim(coalesce(p.NCM, '')), '.', '')) = 8 then "
                       "substring(replace(trim(p.NCM), '.', '') from 1 for 4) || '.' || substring(replace(trim(p.NCM), '.', '') "
                       "from 5 for 2) || '.' || substring(replace(trim(p.NCM), '.', '') from 7 for 2) when trim(coalesce(p.NCM, "
                       "'')) = '' then '(SEM NCM)' else trim(p.NCM) end NCM, p.UNIDADE, sum(coalesce(vd.QTD, 0)) QTD_VENDIDA, "
                       "sum(coalesce(vd.TOTAL, 0)) VALOR_TOTAL ") +
            kVendidosNoPeriodo + (soSemNcm ? QStringLiteral("and ") + kNcmInvalido + QStringLiteral(" ") : QString()) +
            QStringLiteral("group by p.CODIGO, p.DESCRICAO, p.NCM, p.UNIDADE order by ") + QLatin1String(ordens[int(ordem)]),
        {de, ate, d.idEmpresa, d.idEmpresa}};
    if (soSemNcm) {
        def.Infos << QString::fromUtf8("Filtro de saneamento ativo: somente produtos sem NCM válido no cadastro (em branco ou fora "
                                       "do padrão de 8 dígitos).");
    } else {
        const int n = Contar(d, QStringLiteral("select count(distinct vd.ID_PRODUTO) ") + kVendidosNoPeriodo +
                                    QStringLiteral("and ") + kNcmInvalido,
                             {de, ate, d.idEmpresa, d.idEmpresa});
        if (n > 0)
            def.Infos << QString::fromUtf8("ATENÇÃO: ") + QString::number(n) +
                             QString::fromUtf8(" produto(s) vendido(s) no período sem NCM válido no cadastro (em branco ou fora "
                                               "do padrão de 8 dígitos) - corrigir antes de enviar ao contador.");
    }
    if (Gerar(def)) return true;
    Avisar(kAtencao, QString::fromUtf8("Nenhum produto vendido no período/filtro informado."));
    return false;
}

// ---------------------------------------------------------------- windows

TfrmRelDevolucao::TfrmRelDevolucao(TDados& dados, QWidget* dono) : QDialog(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmRelDevolucao"));
    resize(900, 420);
    QVBoxLayout* caixa = CorpoDaJanela(this, QString::fromUtf8("Relatórios de Devolução"),
                               QString::fromUtf8("Devoluções de venda no período, taxa de devolução por produto, créditos de "
                                                 "clientes e estoque avariado."));
    auto* meio = new QWidget(this);
    auto* g = new QGridLayout(meio);
    g->setContentsMargins(14, 14, 14, 14);
    Datas(meio, g, 0, dtIni, dtFim);
    g->addWidget(new QLabel(QString::fromUtf8("(Créditos e Avariado: posição atual)"), meio), 1, 0, 1, 4);
    Botao(meio, g, 2, "Devoluções de Venda no Período", "Cliente, destino, situação, NF-e e quem finalizou.",
          [this] { RelDevolucoesDeVenda(m_dados, dtIni->date(), dtFim->date()); });
    Botao(meio, g, 3, "Taxa de Devolução por Produto", "% devolvido sobre o vendido no período.",
          [this] { RelTaxaDeDevolucao(m_dados, dtIni->date(), dtFim->date()); });
    Botao(meio, g, 4, "Créditos de Clientes em Aberto", "Saldo de haver disponível por cliente.",
          [this] { RelCreditosDeClientes(m_dados); });
    Botao(meio, g, 5, "Estoque Avariado (com custo)", "Qtd. avariada e custo parado no estoque.",
          [this] { RelEstoqueAvariado(m_dados); });
    g->setRowStretch(6, 1);
    caixa->addWidget(meio, 1);
    auto* barra = BarraDaTela(this);
    BotaoSair(barra, this);
    caixa->addWidget(barra);
}

TfrmRelValidade::TfrmRelValidade(TDados& dados, QWidget* dono) : QDialog(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmRelValidade"));
    resize(900, 380);
    QVBoxLayout* caixa = CorpoDaJanela(this, QString::fromUtf8("Relatórios de Lote / Validade"),
                               QString::fromUtf8("Lotes vencidos e a vencer, com o custo parado, e a posição de estoque de cada "
                                                 "lote."));
    auto* meio = new QWidget(this);
    auto* g = new QGridLayout(meio);
    g->setContentsMargins(14, 14, 14, 14);
    g->addWidget(new QLabel(QString::fromUtf8("Vencimento em até:"), meio), 0, 0);
    cbHorizonte = new QComboBox(meio);
    cbHorizonte->setObjectName(QStringLiteral("cbHorizonte"));
    const std::pair<const char*, int> horizontes[] = {{"15 dias", 15}, {"30 dias", 30}, {"60 dias", 60},
                                                      {"90 dias", 90}, {"180 dias", 180}, {"1 ano", 365}};
    for (const auto& [texto, dias] : horizontes) cbHorizonte->addItem(QLatin1String(texto), dias);
    cbHorizonte->setCurrentIndex(1);
    g->addWidget(cbHorizonte, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("(vencido entra sempre)"), meio), 0, 2);
    chkSemSaldo = new QCheckBox(QStringLiteral("Incluir lote sem saldo"), meio);
    chkSemSaldo->setObjectName(QStringLiteral("chkSemSaldo"));
    g->addWidget(chkSemSaldo, 1, 0, 1, 3);
    Botao(meio, g, 2, "Vencimento de Lotes", "Vencidos e a vencer, com custo parado.",
          [this] { RelVencimentoDeLotes(m_dados, Dias(), chkSemSaldo->isChecked()); });
    Botao(meio, g, 3, "Posição de Estoque por Lote", "Saldo de cada lote, com fornecedor e validade.",
          [this] { RelEstoquePorLote(m_dados, chkSemSaldo->isChecked()); });
    g->setRowStretch(4, 1);
    caixa->addWidget(meio, 1);
    auto* barra = BarraDaTela(this);
    BotaoSair(barra, this);
    caixa->addWidget(barra);
}

int TfrmRelValidade::Dias() const { return cbHorizonte->currentIndex() < 0 ? 30 : cbHorizonte->currentData().toInt(); }

TfrmRelProdutosVendidos::TfrmRelProdutosVendidos(TDados& dados, QWidget* dono) : QDialog(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmRelProdutosVendidos"));
    resize(900, 380);
    QVBoxLayout* caixa = CorpoDaJanela(this, QString::fromUtf8("Relatório Sintético de Produtos Vendidos (NCM)"),
                               QString::fromUtf8("Tudo o que foi vendido no período, consolidado por produto, com NCM, unidade, "
                                                 "quantidade e valor."));
    auto* meio = new QWidget(this);
    auto* g = new QGridLayout(meio);
    g->setContentsMargins(14, 14, 14, 14);
    Datas(meio, g, 0, dtIni, dtFim);
    g->addWidget(new QLabel(QStringLiteral("Ordenar por:"), meio), 1, 0);
    cbOrdem = new QComboBox(meio);
    cbOrdem->setObjectName(QStringLiteral("cbOrdem"));
    cbOrdem->addItems({QString::fromUtf8("Descrição do produto"), QStringLiteral("Maior valor vendido"),
                       QStringLiteral("Maior quantidade vendida"), QStringLiteral("NCM")});
    g->addWidget(cbOrdem, 1, 1, 1, 3);
    ckSoSemNcm = new QCheckBox(QString::fromUtf8("Somente produtos sem NCM válido"), meio);
    ckSoSemNcm->setObjectName(QStringLiteral("ckSoSemNcm"));
    g->addWidget(ckSoSemNcm, 2, 0, 1, 4);
    auto* explica = new QLabel(QString::fromUtf8("Lista consolidada de tudo que foi vendido no período, com NCM, unidade, quantidade "
                                                 "e valor por produto. Impressão A4 ou 80mm (térmica) pelo próprio relatório."),
                               meio);
    explica->setWordWrap(true);
    g->addWidget(explica, 3, 0, 1, 4);
    g->setRowStretch(4, 1);
    caixa->addWidget(meio, 1);
    auto* barra = BarraDaTela(this);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("Gerar Relatório"), QStringLiteral("Monta o relatório do período"),
                       [this] { Gerar(); }, fnImprimir)
        ->setObjectName(QStringLiteral("btGerar"));
    BotaoSair(barra, this);
    caixa->addWidget(barra);
}

void TfrmRelProdutosVendidos::Gerar() {
    RelProdutosVendidos(m_dados, dtIni->date(), dtFim->date(), TOrdemVendidos(std::max(0, cbOrdem->currentIndex())),
                        ckSoSemNcm->isChecked());
}

void TfrmRelProdutosVendidos::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) return Gerar();
    QDialog::keyPressEvent(e);
}
