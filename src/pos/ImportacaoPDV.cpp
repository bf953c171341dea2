#include "pos/ImportacaoPDV.h"

#include "catalog/DMEstoque.h"
#include "core/data/Dados.h"
#include "core/data/ServicosFinanceiros.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "pos/ValoresItemPDV.h"
#include "pos/VendaPDV.h"

#include <QLocale>
#include <QRegularExpression>

namespace {
const QString kPDV = QStringLiteral("PDV");

QString Mascara(const Decimal& v) {
    static const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    return br.toString(v.ParaDouble(), 'f', 2);
}

// The quote that another till claimed first (or that is gone).
class EOrcamentoIndisponivel : public Excecao {
public:
    EOrcamentoIndisponivel() : Excecao(QString::fromUtf8("Orçamento não encontrado!")) {}
};

// The pre-sale that another till claimed first (or that is gone).
class EPreVendaIndisponivel : public Excecao {
public:
    EPreVendaIndisponivel() : Excecao(QString::fromUtf8("Pré-venda não encontrada!")) {}
};

// Not one line could be copied: the whole import is undone, the till's sale
// stays as it was and the document stays available.
class ENadaImportado : public Excecao {
public:
    ENadaImportado() : Excecao(QString::fromUtf8("Sem produtos para serem importados.\r\nImportação não efetuada.")) {}
};

struct TLinhaOrcamento {
    int Produto = 0, Grade = 0;
    Decimal Qtd, Preco, Desconto;
};

struct TCopiaOrcamento {
    int Linhas = 0;
    QStringList ComSerie, SemEstoque;
};

bool BloqueiaEstoqueNegativo(TDados& d) {
    TConsulta q(d.Conexao, QStringLiteral("select BLOQUEAR_ESTOQUE_NEGATIVO from EMPRESA where CODIGO = :E"));
    q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
    q.Abrir();
    return !q.Vazia() && q.Campo(0).ComoTexto().trimmed() == QLatin1String("S");
}

// The quote's header goes to the sale; its claim ('F' to 'I') comes first,
// so a second till finds it taken.
void CopiarCabecalho(TDados& d, TVendaPDV& venda, int orcamento) {
    TConsulta c(d.Conexao, QStringLiteral("update ORCAMENTO set SITUACAO = 'I' where CODIGO = :Q and SITUACAO = 'F'"));
    c.Param(QStringLiteral("Q")).ComoInteiro(orcamento);
    c.Executar();
    if (c.RegistrosAfetados() == 0) throw EOrcamentoIndisponivel();
    TConsulta o(d.Conexao, QStringLiteral("select OBS, FKVENDEDOR, coalesce(FK_CLIENTE, 0) from ORCAMENTO where CODIGO = :Q"));
    o.Param(QStringLiteral("Q")).ComoInteiro(orcamento);
    o.Abrir();
    const int cliente = o.Campo(2).ComoInteiro();
    TConsulta u(d.Conexao, QStringLiteral("update VENDAS_MASTER set OBSERVACOES = :OBS, FK_VENDEDOR = :VENDEDOR, ID_CLIENTE = "
                                          ":CLIENTE, FKORCAMENTO = :Q where CODIGO = :V"));
    u.Param(QStringLiteral("OBS")) = o.Campo(0).Valor();
    u.Param(QStringLiteral("VENDEDOR")) = o.Campo(1).Valor();
    u.Param(QStringLiteral("CLIENTE")).ComoInteiro(cliente > 0 ? cliente : venda.ClientePadrao());
    u.Param(QStringLiteral("Q")).ComoInteiro(orcamento);
    u.Param(QStringLiteral("V")).ComoInteiro(venda.Codigo());
    u.Executar();
}

QList<TLinhaOrcamento> LinhasDoOrcamento(TDados& d, int orcamento) {
    TConsulta q(d.Conexao, QStringLiteral("select coalesce(FK_PRODUTO, 0), coalesce(QTD, 0), coalesce(PRECO, 0), "
                                          "coalesce(DESCONTO, 0), coalesce(FK_GRADE, 0) from ORCAMENTO_ITEM where "
                                          "FK_ORCAMENTO = :Q order by ITEM, CODIGO"));
    q.Param(QStringLiteral("Q")).ComoInteiro(orcamento);
    q.Abrir();
    QList<TLinhaOrcamento> r;
    for (; !q.Eof(); q.Proximo())
        r << TLinhaOrcamento{q.Campo(0).ComoInteiro(), q.Campo(4).ComoInteiro(), q.Campo(1).ComoDecimal(), q.Campo(2).ComoDecimal(),
                             q.Campo(3).ComoDecimal()};
    return r;
}

void InserirLinha(TDados& d, int venda, int item, const TLinhaOrcamento& l, const TConsulta& p) {
    TConsulta i(d.Conexao, QStringLiteral("insert into VENDAS_DETALHE (CODIGO, ID_PRODUTO, FKVENDA, ITEM, QTD, FK_GRADE, UNIDADE, "
                                          "PRECO, VALOR_ITEM, COD_BARRA, VDESCONTO, TOTAL, SITUACAO) values (:C, :P, :V, :I, :Q, "
                                          ":G, :U, :PR, :VAL, :B, :D, :T, 'X')"));
    const Decimal valor = ArredondaABNT(l.Qtd * l.Preco, 2);
    i.Param(QStringLiteral("C")).ComoInteiro(
        int(d.ProximoCodigoGerador(QStringLiteral("VENDAS_DETALHE"), QStringLiteral("CODIGO"), QStringLiteral("GEN_VENDAS_DETALHE_ID"))));
    i.Param(QStringLiteral("P")).ComoInteiro(l.Produto);
    i.Param(QStringLiteral("V")).ComoInteiro(venda);
    i.Param(QStringLiteral("I")).ComoInteiro(item);
    i.Param(QStringLiteral("Q")).ComoDecimal(l.Qtd);
    i.Param(QStringLiteral("G")).ComoInteiro(l.Grade);
    i.Param(QStringLiteral("U")).ComoTexto(p.Campo(QStringLiteral("UNIDADE")).ComoTexto());
    i.Param(QStringLiteral("PR")).ComoDecimal(l.Preco);
    i.Param(QStringLiteral("VAL")).ComoDecimal(valor);
    i.Param(QStringLiteral("B")).ComoTexto(p.Campo(QStringLiteral("CODBARRA")).ComoTexto());
    i.Param(QStringLiteral("D")).ComoDecimal(l.Desconto);
    i.Param(QStringLiteral("T")).ComoDecimal(valor - l.Desconto);
    i.Executar();
}

// One copied line and its stock out, as the till's own lines move it:
// product, size/colour row and kit components. Removing the line or
// cancelling the sale gives each of them back.
void LancarLinha(TDados& d, TDMEstoque& estoque, int venda, int item, const TLinhaOrcamento& l, const TConsulta& p) {
    InserirLinha(d, venda, item, l, p);
    const QString S = QStringLiteral("S");
    estoque.AtualizaEstoque(l.Produto, l.Qtd, Decimal(), S, QStringLiteral("R"), true);
    estoque.AtualizaGrade(l.Produto, l.Grade, l.Qtd, S, Decimal(), true);
    estoque.AtualizaComposicao(l.Produto, l.Qtd, Decimal(), S, QStringLiteral("R"), true);
}

// Every line that may be sold, with its stock taken out as the till's own
// lines do. Lines skipped are told after the write.
TCopiaOrcamento CopiarLinhas(TDados& d, TVendaPDV& venda, int orcamento) {
    TCopiaOrcamento c;
    const bool bloqueia = BloqueiaEstoqueNegativo(d);
    TDMEstoque estoque(d);
    int item = 0;
    for (const TLinhaOrcamento& l : LinhasDoOrcamento(d, orcamento)) {
        TConsulta p(d.Conexao, QStringLiteral("select CODBARRA, UNIDADE, coalesce(QTD_ATUAL, 0) as QTD_ATUAL, SERVICO, SERIAL, "
                                              "DESCRICAO from PRODUTO where CODIGO = :P"));
        p.Param(QStringLiteral("P")).ComoInteiro(l.Produto);
        p.Abrir();
        // A line without quantity sells nothing (and a negative one would give stock and money back).
        if (p.Vazia() || l.Qtd <= Decimal()) continue;
        const QString descricao = p.Campo(QStringLiteral("DESCRICAO")).ComoTexto().trimmed();
        const bool servico = p.Campo(QStringLiteral("SERVICO")).ComoTexto().trimmed() == QLatin1String("S");
        const Decimal disponivel = servico ? Decimal::DeInteiro(1) : p.Campo(QStringLiteral("QTD_ATUAL")).ComoDecimal();
        if (bloqueia && l.Qtd > disponivel) {
            c.SemEstoque << QStringLiteral("Produto: ") + descricao + QStringLiteral("\r\nEstoque Atual: ") + Mascara(disponivel) +
                                QString::fromUtf8("\r\nQuantidade no Orçamento: ") + Mascara(l.Qtd) +
                                QStringLiteral("\r\nNão tem estoque suficiente.");
            continue;
        }
        if (p.Campo(QStringLiteral("SERIAL")).ComoTexto().trimmed() == QLatin1String("S")) {
            c.ComSerie << descricao;
            continue;
        }
        LancarLinha(d, estoque, venda.Codigo(), ++item, l, p);
        ++c.Linhas;
    }
    return c;
}

void FecharTotalComDesconto(TDados& d, int venda) {
    TConsulta t(d.Conexao, QStringLiteral("update VENDAS_MASTER set DESCONTO = minvalue(DESCONTO, SUBTOTAL), TOTAL = SUBTOTAL - "
                                          "minvalue(DESCONTO, SUBTOTAL), PERCENTUAL = iif(SUBTOTAL > 0, minvalue(DESCONTO, "
                                          "SUBTOTAL) * 100 / SUBTOTAL, PERCENTUAL) where CODIGO = :V"));
    t.Param(QStringLiteral("V")).ComoInteiro(venda);
    t.Executar();
}

// The sale's totals from its lines, with the quote's discount.
void FecharTotais(TDados& d, int venda, int orcamento) {
    TConsulta u(d.Conexao, QStringLiteral(
                               "update VENDAS_MASTER V set V.SUBTOTAL = (select coalesce(sum(D.VALOR_ITEM), 0) from VENDAS_DETALHE "
                               "D where D.FKVENDA = V.CODIGO), V.DESCONTO = (select coalesce(O.DESCONTO, 0) from ORCAMENTO O where "
                               "O.CODIGO = :Q) where V.CODIGO = :V"));
    // Never a discount above what the copied lines add up to.
    u.Param(QStringLiteral("Q")).ComoInteiro(orcamento);
    u.Param(QStringLiteral("V")).ComoInteiro(venda);
    u.Executar();
    FecharTotalComDesconto(d, venda);
}
}

namespace {
// Every line left out or cut, named to the cashier once the write is over.
void ContarOQueFicouDeFora(const TCopiaOrcamento& copia) {
    for (const QString& aviso : copia.SemEstoque) Avisar(QString::fromUtf8("Atenção"), aviso);
    if (copia.ComSerie.isEmpty()) return;
    LogAviso(kPDV, QStringLiteral("importacao sem os itens com serie"), copia.ComSerie.join(QStringLiteral(", ")));
    Avisar(QString::fromUtf8("Número de série"),
           QString::fromUtf8("Ficaram de fora da importação os itens que controlam número de série: ") +
               copia.ComSerie.join(QStringLiteral(", ")) + QString::fromUtf8(". Lance cada unidade no caixa, informando a série."));
}
}

void PrepararListaImportacao(TDados& d, TListaImportacao lista, const QString& numero, const QDate& de, const QDate& ate,
                             TConsulta& q) {
    (void)d;
    // Document numbers are whole numbers of up to 9 digits; anything else
    // would only reach the database as a pattern it cannot take.
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{0,9}$"));
    if (!digitos.match(numero.trimmed()).hasMatch())
        throw Excecao(QString::fromUtf8("Digite só os algarismos do número do documento (até 9)."));
    if (lista == TListaImportacao::PreVenda)
        q.DefinirSQL(QStringLiteral("select P.CODIGO, C.RAZAO as CLIENTE, V.NOME as VENDEDOR, P.DATA_EMISSAO, P.TOTAL from "
                                    "PRE_VENDA_MASTER P left join PESSOA C on C.CODIGO = P.ID_CLIENTE left join VENDEDORES V on "
                                    "V.CODIGO = P.FK_VENDEDOR where P.SITUACAO = 'F' and P.DATA_EMISSAO between :DE and :ATE and "
                                    "cast(P.CODIGO as varchar(12)) like :N order by P.DATA_EMISSAO, P.CODIGO"));
    else if (lista == TListaImportacao::Orcamento)
        q.DefinirSQL(QStringLiteral("select O.CODIGO, O.CLIENTE, O.DATA, O.TOTAL from ORCAMENTO O where O.SITUACAO = 'F' and "
                                    "O.DATA between :DE and :ATE and cast(O.CODIGO as varchar(12)) like :N order by O.CODIGO"));
    else
        q.DefinirSQL(QStringLiteral(
            "select V.CODIGO, P.RAZAO as CLIENTE, substring(V.OBSERVACOES from 1 for 180) as OBSERVACOES, V.DATA_EMISSAO, "
            "V.TOTAL, V.SITUACAO, (select first 1 N.NUMERO from NFCE_MASTER N where N.FK_VENDA = V.CODIGO and N.SITUACAO not "
            "in ('G', 'O')) as NFCE from VENDAS_MASTER V left join PESSOA P on P.CODIGO = V.ID_CLIENTE where V.TOTAL > 0 and "
            "V.DATA_EMISSAO between :DE and :ATE and cast(V.CODIGO as varchar(12)) like :N order by V.DATA_EMISSAO desc, "
            "V.CODIGO desc"));
    q.Param(QStringLiteral("DE")).ComoData(de);
    q.Param(QStringLiteral("ATE")).ComoData(ate);
    q.Param(QStringLiteral("N")).ComoTexto(numero.trimmed() + QLatin1Char('%'));
}

QString SeloDaVenda(const QString& situacao, const QString& observacoes, int numeroNFCe) {
    const QString s = situacao.trimmed().toUpper();
    const bool espera = observacoes.toUpper().contains(QStringLiteral("ESPERA PDV"));
    if (s == QLatin1String("C")) return QStringLiteral("CANCELADA");
    if (s == QLatin1String("F")) return numeroNFCe > 0 ? QStringLiteral("NFCe EMITIDA") : QStringLiteral("FINALIZADA");
    if (s == QLatin1String("X")) return espera ? QStringLiteral("EM USO") : QStringLiteral("RESERVADA");
    if (s == QLatin1String("G")) return espera ? QStringLiteral("EM ESPERA") : QStringLiteral("GRAVADA");
    return {};
}

bool ImportarOrcamento(TDados& d, TVendaPDV& venda, int orcamento) {
    if (d.Transacao.Ativa()) d.Transacao.Commit();
    if (venda.Codigo() <= 0 || venda.Linhas() > 0) {
        Avisar(QString::fromUtf8("Atenção"), QString::fromUtf8("Atenção! Não é possível importar ORÇAMENTO.\r\n+ Venda atual possui "
                                                               "ITENS cadastrados!"));
        return false;
    }
    TCopiaOrcamento copia;
    try {
        d.GravarAtomico(QStringLiteral("importacao do orcamento %1 na venda %2").arg(orcamento).arg(venda.Codigo()), [&] {
            CopiarCabecalho(d, venda, orcamento);
            copia = CopiarLinhas(d, venda, orcamento);
            if (copia.Linhas == 0) throw ENadaImportado();
            FecharTotais(d, venda.Codigo(), orcamento);
        });
    } catch (const ENadaImportado& e) {
        ContarOQueFicouDeFora(copia);
        Avisar(QString::fromUtf8("Atenção"), e.Mensagem());
        return false;
    } catch (const EOrcamentoIndisponivel& e) {
        LogAviso(kPDV, QStringLiteral("orcamento nao importado"),
                 QStringLiteral("orcamento %1 | nao esta mais fechado (importado em outro caixa?)").arg(orcamento));
        Avisar(QStringLiteral("Nada encontrado"), e.Mensagem());
        return false;
    }
    ContarOQueFicouDeFora(copia);
    venda.AbrirVendaNaTela(venda.Codigo());
    LogInfo(kPDV, QStringLiteral("orcamento importado"),
            QStringLiteral("orcamento %1 | venda %2 | %3 linha(s)").arg(orcamento).arg(venda.Codigo()).arg(copia.Linhas));
    Informar(QStringLiteral("Pronto"), QString::fromUtf8("Importação realizada com sucesso!"));
    return true;
}

namespace {
// A finished sale belongs to its shift's closing: once that shift is closed,
// undoing its money would take rows out of a closed register.
void RecusarVendaDeCaixaFechado(TDados& d, int pedido) {
    TConsulta s(d.Conexao, QStringLiteral("select trim(V.SITUACAO), coalesce(V.LOTE, 0), (select count(*) from CONTAS C where "
                                          "C.LOTE = V.LOTE and C.SITUACAO = 'A') from VENDAS_MASTER V where V.CODIGO = :V"));
    s.Param(QStringLiteral("V")).ComoInteiro(pedido);
    s.Abrir();
    // A sale finished outside any shift (no lot) belongs to no register's closing.
    if (s.Vazia() || s.Campo(0).ComoTexto().toUpper() != QLatin1String("F") || s.Campo(1).ComoInteiro() <= 0 ||
        s.Campo(2).ComoInteiro() > 0)
        return;
    LogAviso(kPDV, QStringLiteral("importacao recusada: caixa fechado"),
             QStringLiteral("venda %1 | lote %2").arg(pedido).arg(s.Campo(1).ComoInteiro()));
    throw Excecao(QString::fromUtf8("Esta venda foi finalizada num caixa que já foi fechado (lote %1).\r\nEla não volta para o "
                                    "caixa: o dinheiro dela já entrou naquele fechamento.")
                      .arg(s.Campo(1).ComoInteiro()));
}
}

bool ImportarPedido(TDados& d, TVendaPDV& venda, int pedido) {
    TConsulta s(d.Conexao, QStringLiteral("select SITUACAO from VENDAS_MASTER where CODIGO = :V"));
    s.Param(QStringLiteral("V")).ComoInteiro(pedido);
    s.Abrir();
    if (s.Vazia()) throw Excecao(QString::fromUtf8("Pedido %1 não encontrado.").arg(pedido));
    if (s.Campo(0).ComoTexto().trimmed().toUpper() == QLatin1String("C"))
        throw Excecao(QString::fromUtf8("Não é possível importar Pedido Cancelado"));
    int numero = 0;
    QString serie, situacao;
    if (NFCeQueTravaVenda(d, pedido, numero, serie, situacao)) {
        if (situacao != QLatin1String("D")) throw Excecao(QString::fromUtf8("Já existe NFC-e gerada para esta venda!"));
        LogAviso(kPDV, QStringLiteral("importacao recusada: NFC-e em duplicidade"),
                 QStringLiteral("venda %1 | NFC-e %2 serie %3").arg(pedido).arg(numero).arg(serie));
        Avisar(QStringLiteral("Nota em duplicidade"),
               QString::fromUtf8("A NFC-e nº %1, série %2, desta venda está em DUPLICIDADE: a Sefaz já tem esse número com outra "
                                 "chave de acesso, que pode ser desta mesma venda (emitida em contingência, por exemplo) ou de "
                                 "outro documento.\r\n\r\nPor isso a venda não volta ao caixa: emitir de novo daqui poderia gerar "
                                 "duas notas para ela. Confira na tela Fiscal > NFC-e, cartão DUPLICIDADE, de quem é esse número "
                                 "na Sefaz antes de qualquer nova emissão.")
                   .arg(numero)
                   .arg(serie));
        return false;
    }
    RecusarVendaDeCaixaFechado(d, pedido);
    ConfirmarEstornoFinanceiro(d, pedido);
    LimpaReservadasVazias(d, d.idCaixa, pedido);
    QStringList remessas;
    // The money undone and the sale back at the till in one write: a failure
    // leaves both as they were.
    d.GravarAtomico(QStringLiteral("pedido %1 de volta ao caixa").arg(pedido), [&] {
        remessas = DesfazerFinanceiroDaVenda(d, pedido);
        TConsulta u(d.Conexao, QStringLiteral("update VENDAS_MASTER set SITUACAO = 'X', FLAG_NFCE = 'N', TIPO_DESCONTO = 'D', "
                                              "FK_USUARIO = :U, FK_CAIXA = :CAIXA, LOTE = :LOTE where CODIGO = :V and SITUACAO <> 'C'"));
        u.Param(QStringLiteral("U")).ComoInteiro(d.idUsuario);
        u.Param(QStringLiteral("CAIXA")).ComoInteiro(d.idCaixa);
        u.Param(QStringLiteral("LOTE")).ComoInteiro(d.Lote);
        u.Param(QStringLiteral("V")).ComoInteiro(pedido);
        u.Executar();
    });
    ApagarArquivosDeRemessa(remessas);
    venda.AbrirVendaNaTela(pedido);
    LogInfo(kPDV, QStringLiteral("pedido importado no caixa"), QStringLiteral("venda %1 | caixa %2").arg(pedido).arg(d.idCaixa));
    Informar(QStringLiteral("Pronto"), QString::fromUtf8("Importação realizada com sucesso!"));
    return true;
}

namespace {
// The pre-sale's header goes to the sale with its link; its claim ('F' to
// 'I') comes first, so a second till finds it taken.
void CopiarCabecalhoDaPreVenda(TDados& d, TVendaPDV& venda, int preVenda) {
    TConsulta c(d.Conexao, QStringLiteral("update PRE_VENDA_MASTER set SITUACAO = 'I' where CODIGO = :P and SITUACAO = 'F'"));
    c.Param(QStringLiteral("P")).ComoInteiro(preVenda);
    c.Executar();
    if (c.RegistrosAfetados() == 0) throw EPreVendaIndisponivel();
    TConsulta o(d.Conexao, QStringLiteral("select FK_VENDEDOR, coalesce(ID_CLIENTE, 0) from PRE_VENDA_MASTER where CODIGO = :P"));
    o.Param(QStringLiteral("P")).ComoInteiro(preVenda);
    o.Abrir();
    const int cliente = o.Campo(1).ComoInteiro();
    TConsulta u(d.Conexao, QStringLiteral("update VENDAS_MASTER set OBSERVACOES = :OBS, FK_VENDEDOR = :VENDEDOR, ID_CLIENTE = "
                                          ":CLIENTE, FK_PRE_VENDA = :P where CODIGO = :V"));
    u.Param(QStringLiteral("OBS")).ComoTexto(QString::fromUtf8("Pré-venda: ") + QString::number(preVenda));
    u.Param(QStringLiteral("VENDEDOR")) = o.Campo(0).Valor();
    u.Param(QStringLiteral("CLIENTE")).ComoInteiro(cliente > 0 ? cliente : venda.ClientePadrao());
    u.Param(QStringLiteral("P")).ComoInteiro(preVenda);
    u.Param(QStringLiteral("V")).ComoInteiro(venda.Codigo());
    u.Executar();
}

QString FaltaDeEstoque(const QString& descricao, const Decimal& disponivel, const Decimal& pedido, const QString& desfecho) {
    return QStringLiteral("Produto: ") + descricao + QStringLiteral("\r\nEstoque Atual: ") + Mascara(disponivel) +
           QString::fromUtf8("\r\nQuantidade na Pré-venda: ") + Mascara(pedido) + QStringLiteral("\r\n") + desfecho;
}

// Every line that may be sold; with negative stock blocked, a line above the
// stock comes in cut to it and a line without stock stays out, both named.
TCopiaOrcamento CopiarLinhasDaPreVenda(TDados& d, TVendaPDV& venda, int preVenda) {
    TCopiaOrcamento c;
    const bool bloqueia = BloqueiaEstoqueNegativo(d);
    TConsulta q(d.Conexao, QStringLiteral("select coalesce(ID_PRODUTO, 0), coalesce(QTD, 0), coalesce(PRECO, 0), "
                                          "coalesce(VDESCONTO, 0), coalesce(FK_GRADE, 0) from PRE_VENDA_DETALHE where "
                                          "FK_RUVUDARO = :P and SITUACAO = 'F' order by ITEM, CODIGO"));
    q.Param(QStringLiteral("P")).ComoInteiro(preVenda);
    q.Abrir();
    QList<TLinhaOrcamento> linhas;
    for (; !q.Eof(); q.Proximo())
        linhas << TLinhaOrcamento{q.Campo(0).ComoInteiro(), qMax(0, q.Campo(4).ComoInteiro()), q.Campo(1).ComoDecimal(),
                                  q.Campo(2).ComoDecimal(), q.Campo(3).ComoDecimal()};
    TDMEstoque estoque(d);
    int item = 0;
    for (TLinhaOrcamento l : linhas) {
        TConsulta p(d.Conexao, QStringLiteral("select CODBARRA, UNIDADE, coalesce(QTD_ATUAL, 0) as QTD_ATUAL, SERVICO, SERIAL, "
                                              "DESCRICAO from PRODUTO where CODIGO = :P"));
        p.Param(QStringLiteral("P")).ComoInteiro(l.Produto);
        p.Abrir();
        if (p.Vazia() || l.Qtd <= Decimal()) continue;
        const QString descricao = p.Campo(QStringLiteral("DESCRICAO")).ComoTexto().trimmed();
        if (p.Campo(QStringLiteral("SERIAL")).ComoTexto().trimmed() == QLatin1String("S")) {
            c.ComSerie << descricao;
            continue;
        }
        const bool servico = p.Campo(QStringLiteral("SERVICO")).ComoTexto().trimmed() == QLatin1String("S");
        if (bloqueia && !servico) {
            const Decimal disponivel = p.Campo(QStringLiteral("QTD_ATUAL")).ComoDecimal();
            if (disponivel <= Decimal()) {
                c.SemEstoque << FaltaDeEstoque(descricao, disponivel, l.Qtd, QString::fromUtf8("Ficou fora da venda: não tem estoque."));
                continue;
            }
            if (disponivel < l.Qtd) {
                c.SemEstoque << FaltaDeEstoque(descricao, disponivel, l.Qtd,
                                               QString::fromUtf8("Entrou na venda com a quantidade que há em estoque."));
                l.Qtd = disponivel;
            }
        }
        LancarLinha(d, estoque, venda.Codigo(), ++item, l, p);
        ++c.Linhas;
    }
    return c;
}

void FecharTotaisDaPreVenda(TDados& d, int venda, int preVenda) {
    TConsulta u(d.Conexao, QStringLiteral(
                               "update VENDAS_MASTER V set V.SUBTOTAL = (select coalesce(sum(D.VALOR_ITEM), 0) from VENDAS_DETALHE "
                               "D where D.FKVENDA = V.CODIGO), V.DESCONTO = (select coalesce(P.DESCONTO, 0) from PRE_VENDA_MASTER "
                               "P where P.CODIGO = :P) where V.CODIGO = :V"));
    u.Param(QStringLiteral("P")).ComoInteiro(preVenda);
    u.Param(QStringLiteral("V")).ComoInteiro(venda);
    u.Executar();
    FecharTotalComDesconto(d, venda);
}
}

bool ImportarPreVenda(TDados& d, TVendaPDV& venda, int preVenda) {
    if (d.Transacao.Ativa()) d.Transacao.Commit();
    if (venda.Codigo() <= 0 || venda.Linhas() > 0) {
        Avisar(QString::fromUtf8("Atenção"), QString::fromUtf8("Atenção! Não é possível importar PRÉ-VENDA.\r\nA venda atual possui "
                                                               "ITENS cadastrados!"));
        return false;
    }
    TCopiaOrcamento copia;
    try {
        d.GravarAtomico(QStringLiteral("importacao da pre-venda %1 na venda %2").arg(preVenda).arg(venda.Codigo()), [&] {
            CopiarCabecalhoDaPreVenda(d, venda, preVenda);
            copia = CopiarLinhasDaPreVenda(d, venda, preVenda);
            if (copia.Linhas == 0) throw ENadaImportado();
            FecharTotaisDaPreVenda(d, venda.Codigo(), preVenda);
        });
    } catch (const ENadaImportado& e) {
        ContarOQueFicouDeFora(copia);
        Avisar(QString::fromUtf8("Atenção"), e.Mensagem());
        return false;
    } catch (const EPreVendaIndisponivel& e) {
        LogAviso(kPDV, QStringLiteral("pre-venda nao importada"),
                 QStringLiteral("pre-venda %1 | nao esta mais fechada (importada em outro caixa?)").arg(preVenda));
        Avisar(QStringLiteral("Nada encontrado"), e.Mensagem());
        return false;
    }
    ContarOQueFicouDeFora(copia);
    venda.AbrirVendaNaTela(venda.Codigo());
    LogInfo(kPDV, QStringLiteral("pre-venda importada"),
            QStringLiteral("pre-venda %1 | venda %2 | %3 linha(s)").arg(preVenda).arg(venda.Codigo()).arg(copia.Linhas));
    Informar(QStringLiteral("Pronto"), QString::fromUtf8("Importação realizada com sucesso!"));
    return true;
}
