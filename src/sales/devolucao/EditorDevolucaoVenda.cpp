/*
 * Keeps a sale return while it is being put together, and supplies the quantity parser that the
 * purchase editor uses too. Nova opens an empty header, ImportarVenda links a finalised sale and
 * lays out its returnable lines at quantity 0, GravarLinha records what came back and its stock
 * status, and GravarCabecalho stores the return type, note and date. Line changes go through
 * LinhasDevolucao with the table from Tabelas. Header updates match only SITUACAO = 'A', so they
 * touch nothing once the return has left that state. Refusals are a filled TAviso or a thrown
 * Excecao, and an empty TAviso means the caller may go on.
 */
#include "sales/devolucao/EditorDevolucaoVenda.h"

#include "core/data/Dados.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "pos/DevolucaoPDV.h"
#include "sales/devolucao/LinhasDevolucao.h"
#include "sales/devolucao/PassosDevolucao.h"

#include <QRegularExpression>

using namespace PassosDevolucao;

namespace EditorDevolucaoVenda {
namespace {
const QString kAtencao = QString::fromUtf8("Atenção");
const QString kFaltaPreencher = QStringLiteral("Falta preencher");

// The sale return's lines, for the store both editors share.
const LinhasDevolucao::TTabelas& Tabelas() {
    // The recalculation of the sale line's returned quantity is plugged in as a plain function.
    // The empty entry after it is where the purchase editor passes its rebuild of variant rows;
    // here the variant sits on the return line itself, in FK_GRADE.
    static const LinhasDevolucao::TTabelas t{"DEVOLUCAO_MASTER", "DEVOLUCAO_DETALHE", "FK_DEVOLUCAO", "FK_DEVOLUCAO_ITEM",
                                             "QTD_VENDIDA", "QTD", 0, &RecalcularQtdDevolvidaDoItemVenda, {},
                                             "Quantidade Devolvida não pode ser maior que Quantidade"};
    return t;
}
}  // namespace

// Turns typed text into a quantity with three decimals. Blank text counts as 0, so clearing the
// field means nothing is returned; anything unreadable throws.
Decimal LerQtdDevolvida(const QString& texto) {
    const QString t = texto.trimmed();
    const QString invalida = QString::fromUtf8("Quantidade Devolvida inválida: digite um número (ex.: 2 ou 1,5).");
    if (t.isEmpty()) return Decimal(0, 3);
    // Only digits, point and comma get through, so a minus sign is refused here and the result
    // cannot be negative.
    if (t.contains(QRegularExpression(QStringLiteral("[^0-9.,]")))) throw Excecao(invalida);
    const std::optional<Decimal> v = Decimal::LerDigitado(t);
    if (!v) throw Excecao(invalida);
    // Exactly 1000000 is still accepted; only a larger value is refused.
    if (*v > Decimal(1000000, 0)) throw Excecao(QString::fromUtf8("Quantidade Devolvida grande demais."));
    // Rescaling to three decimals must not change the value: 1,5 stays equal and passes, while
    // 1,2345 differs and is refused instead of being rounded silently.
    if (v->ComEscala(3) != *v) throw Excecao(QString::fromUtf8("Quantidade Devolvida aceita no máximo 3 casas decimais."));
    return v->ComEscala(3);
}

// The order matters: DestinoDoTipo turns a text's position in this list into the enum value. The
// texts are also what GravarCabecalho accepts and stores, so rewording one would orphan the
// returns already saved with it.
QStringList TiposDeDevolucao() {
    return {QStringLiteral("TROCA MERCADORIA"), QStringLiteral("DEVOLVE DINHEIRO"), QStringLiteral("ESTORNA PARCELA"),
            QStringLiteral("GERA CREDITO"), QStringLiteral("REEMBOLSO")};
}

// The position in TiposDeDevolucao is cast straight to the enum, so "GERA CREDITO" at index 3
// becomes the destination with value 3. The match is exact apart from outer spaces. Blank or
// unknown text gives index -1 and falls back to dfTrocaMercadoria.
TDestinoFinanceiroDevolucao DestinoDoTipo(const QString& tipo) {
    const int i = TiposDeDevolucao().indexOf(tipo.trimmed());
    return i < 0 ? TDestinoFinanceiroDevolucao::dfTrocaMercadoria : TDestinoFinanceiroDevolucao(i);
}

// True for the destinations that post something against a particular customer. Exchange and cash
// give false.
bool DestinoExigeCliente(TDestinoFinanceiroDevolucao destino) {
    return destino == TDestinoFinanceiroDevolucao::dfEstornaParcela || destino == TDestinoFinanceiroDevolucao::dfGeraCredito ||
           destino == TDestinoFinanceiroDevolucao::dfReembolsoCPagar;
}

// A code other than these three is shown as it is, trimmed, so an unexpected state stays visible
// on screen.
QString TextoDaSituacao(const QString& situacao) {
    const QString s = situacao.trimmed();
    if (s == QLatin1String("A")) return QStringLiteral("ABERTO");
    if (s == QLatin1String("F")) return QStringLiteral("FECHADA");
    if (s == QLatin1String("C")) return QStringLiteral("CANCELADA");
    return s;
}

TEditor::TEditor(TDados& dados) : d(dados) {}

// Code and row are made in the same atomic write. Sale, customer, salesperson and return type stay
// null, which Cabecalho reads as 0 for the three keys.
int TEditor::Nova() {
    int codigo = 0;
    d.GravarAtomico(QStringLiteral("nova devolucao de venda"), [&] {
        codigo = d.Numerador(QStringLiteral("DEVOLUCAO_MASTER"), QStringLiteral("CODIGO"), QStringLiteral("N"));
        TConsulta q(d.Conexao, QStringLiteral("insert into DEVOLUCAO_MASTER (CODIGO, SITUACAO, DATA, TOTAL, FKEMPRESA) values (:C, "
                                              "'A', :DATA, 0, :E)"));
        q.Param(QStringLiteral("C")).ComoInteiro(codigo);
        q.Param(QStringLiteral("DATA")).ComoData(Relogio::Agora().date());
        q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
        q.Executar();
    });
    return codigo;
}

// Customer and salesperson are left joined, so a return with no sale imported yet is still found.
// The Campo indexes follow the select list and must be renumbered with it. An unknown code throws.
TCabecalho TEditor::Cabecalho(int devolucao) {
    TConsulta q(d.Conexao, QStringLiteral("select M.CODIGO, coalesce(M.FK_VENDA, 0), coalesce(M.FK_CLIENTE, 0), P.RAZAO, "
                                          "coalesce(M.FK_VENDEDOR, 0), V.NOME, coalesce(M.FKEMPRESA, 0), M.TIPO_DEVOLUCAO, M.OBS, "
                                          "M.SITUACAO, M.DATA, M.TOTAL from DEVOLUCAO_MASTER M left join PESSOA P on P.CODIGO = "
                                          "M.FK_CLIENTE left join VENDEDORES V on V.CODIGO = M.FK_VENDEDOR where M.CODIGO = :D"));
    q.Param(QStringLiteral("D")).ComoInteiro(devolucao);
    q.Abrir();
    if (q.Vazia()) throw Excecao(QString::fromUtf8("Devolução %1 não encontrada.").arg(devolucao));
    TCabecalho c;
    c.Codigo = Int(q.Campo(0));
    c.Venda = Int(q.Campo(1));
    c.Cliente = Int(q.Campo(2));
    c.NomeCliente = Txt(q.Campo(3));
    c.Vendedor = Int(q.Campo(4));
    c.NomeVendedor = Txt(q.Campo(5));
    c.Empresa = Int(q.Campo(6));
    c.Tipo = Txt(q.Campo(7));
    c.Obs = Txt(q.Campo(8));
    c.Situacao = Txt(q.Campo(9));
    c.Data = q.Campo(10).EhNulo() ? QDate() : q.Campo(10).ComoData();
    c.Total = Dec(q.Campo(11));
    return c;
}

// Lines come in the order of the sale's item numbers, with the line code settling ties. The
// product is left joined, so a line whose product is missing is still listed.
std::vector<TLinha> TEditor::Linhas(int devolucao) {
    TConsulta q(d.Conexao, QStringLiteral("select D.CODIGO, coalesce(D.ITEM, 0), coalesce(D.FK_PRODUTO, 0), P.DESCRICAO, D.PRECO, "
                                          "D.QTD_VENDIDA, D.QTD, D.TOTAL, D.STATUS_RETORNO, coalesce(D.FK_DEVOLUCAO_ITEM, 0) from "
                                          "DEVOLUCAO_DETALHE D left join PRODUTO P on P.CODIGO = D.FK_PRODUTO where D.FK_DEVOLUCAO "
                                          "= :D order by D.ITEM, D.CODIGO"));
    q.Param(QStringLiteral("D")).ComoInteiro(devolucao);
    q.Abrir();
    std::vector<TLinha> r;
    for (; !q.Eof(); q.Proximo()) {
        TLinha l;
        l.Codigo = Int(q.Campo(0));
        l.Item = Int(q.Campo(1));
        l.Produto = Int(q.Campo(2));
        l.Descricao = Txt(q.Campo(3));
        l.Preco = Dec(q.Campo(4));
        l.QtdVendida = Dec(q.Campo(5));
        l.Qtd = Dec(q.Campo(6));
        l.Total = Dec(q.Campo(7));
        l.Status = Txt(q.Campo(8));
        l.ItemVenda = Int(q.Campo(9));
        r.push_back(l);
    }
    return r;
}

// A company of 0 or less, as on a return whose company is null, falls back to the current one. The
// answer is 0 when there is no parameter row or no customer is set.
int TEditor::ClientePadrao(int empresa) {
    TConsulta q(d.Conexao, QStringLiteral("select first 1 coalesce(CLIENTE_PADRAO, 0) from VENDAS_PARAMETROS where EMPRESA = :E"));
    q.Param(QStringLiteral("E")).ComoInteiro(empresa > 0 ? empresa : d.idEmpresa);
    q.Abrir();
    return q.Vazia() ? 0 : Int(q.Campo(0));
}

bool TEditor::ConsumidorNaoIdentificado(const TCabecalho& c) {
    // Without a default customer nobody stands for every consumer.
    const int padrao = ClientePadrao(c.Empresa);
    // The first test is needed because both values can be 0: a return without a customer in a
    // company without a default one would otherwise match.
    return padrao > 0 && c.Cliente == padrao;
}

// Can be run again on the same return: lines already tied to a sale line are reset to quantity 0
// instead of being duplicated. The notices are returned before the write starts; only a return
// that is not open throws.
TAviso TEditor::ImportarVenda(int devolucao, const QString& textoVenda) {
    const QString t = textoVenda.trimmed();
    if (t.isEmpty()) return {TAviso::Atencao, kFaltaPreencher, QString::fromUtf8("Digite o número da venda")};
    bool ok = false;
    const qint64 venda = t.toLongLong(&ok);
    const TAviso naoEncontrada{TAviso::Informacao, QStringLiteral("Nada encontrado"),
                               QString::fromUtf8("Venda não encontrada ou não está  Finalizada!")};
    // Signs such as the one in "+5" pass toLongLong and are caught by the pattern. Numbers above
    // the largest int are answered as not found, since the int(venda) casts below could not hold
    // them.
    if (!ok || venda <= 0 || venda > 2147483647 || t.contains(QRegularExpression(QStringLiteral("[^0-9]")))) return naoEncontrada;
    TConsulta v(d.Conexao, QStringLiteral("select FK_VENDEDOR, ID_CLIENTE, FKEMPRESA from VENDAS_MASTER where CODIGO = :V and "
                                          "SITUACAO = 'F'"));
    v.Param(QStringLiteral("V")).ComoInteiro(int(venda));
    v.Abrir();
    if (v.Vazia()) return naoEncontrada;
    // The sale's lines as they are now: what is still returnable of each.
    struct TItem {
        int codigo, produto, item, grade;
        Decimal saldo, total, qtd;
    };
    std::vector<TItem> itens;
    Decimal saldoVenda(0, 3);
    {
        // The balance is sold minus returned plus what this return holds. With 10 sold and 4
        // returned, 3 of them in this return, it is 10 - 4 + 3 = 9. Without the last term, a
        // second import would offer only 6.
        TConsulta l(d.Conexao, QStringLiteral("select CODIGO, coalesce(ID_PRODUTO, 0), coalesce(ITEM, 0), coalesce(FK_GRADE, 0), "
                                              "coalesce(QTD, 0) - coalesce(QTD_DEVOLVIDA, 0) + coalesce((select sum(D.QTD) from "
                                              "DEVOLUCAO_DETALHE D where D.FK_DEVOLUCAO = :D and D.FK_DEVOLUCAO_ITEM = "
                                              "VENDAS_DETALHE.CODIGO), 0), coalesce(TOTAL, 0), coalesce(QTD, 0), "
                                              "coalesce(QTD_RESTANTE, QTD, 0) from VENDAS_DETALHE where FKVENDA = :V"));
        l.Param(QStringLiteral("V")).ComoInteiro(int(venda));
        // What this return itself holds goes back to 0 below, so it is returnable again.
        l.Param(QStringLiteral("D")).ComoInteiro(devolucao);
        l.Abrir();
        for (; !l.Eof(); l.Proximo()) {
            const TItem i{Int(l.Campo(0)), Int(l.Campo(1)), Int(l.Campo(2)), Int(l.Campo(3)), Dec(l.Campo(4)), Dec(l.Campo(5)),
                          Dec(l.Campo(6))};
            // Every line counts towards the sum, including those left out of the import, and the
            // sum decides whether the sale is reported as fully returned.
            saldoVenda += i.saldo;
            // A sale line whose remaining quantity was never recorded is whole.
            if (Dec(l.Campo(7)) > Decimal() && i.saldo > Decimal()) itens.push_back(i);
        }
    }
    if (saldoVenda <= Decimal()) return {TAviso::Atencao, kAtencao, QString::fromUtf8("Venda já foi devolvida integralmente!")};
    d.GravarAtomico(QStringLiteral("importar a venda %1 na devolucao %2").arg(venda).arg(devolucao), [&] {
        TConsulta h(d.Conexao, QStringLiteral("update DEVOLUCAO_MASTER set FK_VENDEDOR = :VEND, FK_CLIENTE = :CLI, FKEMPRESA = :E, "
                                              "FK_VENDA = :V where CODIGO = :D and SITUACAO = 'A'"));
        // The sale query is still on its row and is read only now, so v has to stay open up to
        // this point.
        h.Param(QStringLiteral("VEND")) = v.Campo(0).Valor();
        h.Param(QStringLiteral("CLI")) = v.Campo(1).Valor();
        h.Param(QStringLiteral("E")) = v.Campo(2).Valor();
        h.Param(QStringLiteral("V")).ComoInteiro(int(venda));
        h.Param(QStringLiteral("D")).ComoInteiro(devolucao);
        h.Executar();
        // Zero affected rows means the return is missing or not open. Throwing here comes before
        // any line is touched.
        if (h.RegistrosAfetados() != 1) throw Excecao(QString::fromUtf8("Somente devolução ABERTA pode importar a venda."));
        for (const TItem& i : itens) {
            // Looks for the line this return already has for the sale line. Its presence decides
            // between update and insert below, and a new code is drawn only for an insert.
            TConsulta e(d.Conexao, QStringLiteral("select first 1 CODIGO from DEVOLUCAO_DETALHE where FK_DEVOLUCAO = :D and "
                                                  "FK_DEVOLUCAO_ITEM = :L"));
            e.Param(QStringLiteral("D")).ComoInteiro(devolucao);
            e.Param(QStringLiteral("L")).ComoInteiro(i.codigo);
            e.Abrir();
            const bool existe = !e.Vazia();
            const int linha = existe ? Int(e.Campo(0))
                                     : d.Numerador(QStringLiteral("DEVOLUCAO_DETALHE"), QStringLiteral("CODIGO"), QStringLiteral("N"));
            // ITEM is the sale line's item number, so the lines read in the sale's order.
            TConsulta w(d.Conexao, existe ? QStringLiteral("update DEVOLUCAO_DETALHE set FK_PRODUTO = :P, QTD = 0, QTD_VENDIDA = :QV, "
                                                           "PRECO = coalesce(:PR, PRECO), ITEM = :I, FK_GRADE = :G, TOTAL = 0, "
                                                           "STATUS_RETORNO = coalesce(nullif(trim(STATUS_RETORNO), ''), 'REVENDA') "
                                                           "where CODIGO = :C and FK_DEVOLUCAO = :D and FK_DEVOLUCAO_ITEM = :L")
                                          : QStringLiteral("insert into DEVOLUCAO_DETALHE (CODIGO, FK_DEVOLUCAO, FK_PRODUTO, QTD, "
                                                           "QTD_VENDIDA, PRECO, FK_DEVOLUCAO_ITEM, ITEM, TOTAL, FK_GRADE, "
                                                           "STATUS_RETORNO) values (:C, :D, :P, 0, :QV, :PR, :L, :I, 0, :G, "
                                                           "'REVENDA')"));
            // Both statements use the same parameter names, so one set of bindings serves either;
            // a parameter added to one must be added to the other. The update keeps a status
            // already chosen and fills in REVENDA only when it is blank.
            w.Param(QStringLiteral("C")).ComoInteiro(linha);
            w.Param(QStringLiteral("D")).ComoInteiro(devolucao);
            w.Param(QStringLiteral("P")).ComoInteiro(i.produto);
            // QTD_VENDIDA holds the balance still returnable, not the quantity sold. The price
            // below is still worked out from the full line: a total of 90.00 for 10 units gives
            // 9.00 each, even if only 6 can come back. When the sold quantity is 0 there is
            // nothing to divide by, so null is bound and the update keeps the price the line had.
            w.Param(QStringLiteral("QV")).ComoDecimal(i.saldo);
            // The unit price net of the line's discount and surcharge.
            if (i.qtd > Decimal()) w.Param(QStringLiteral("PR")).ComoDecimal(i.total.Dividido(i.qtd, 2));
            else w.Param(QStringLiteral("PR")) = QVariant();
            w.Param(QStringLiteral("L")).ComoInteiro(i.codigo);
            w.Param(QStringLiteral("I")).ComoInteiro(i.item);
            // The query turned a missing variant into 0, and here it goes back to null so that no
            // line points at a variant 0.
            w.Param(QStringLiteral("G")) = i.grade > 0 ? QVariant(i.grade) : QVariant();
            w.Executar();
        }
        // The quantities went back to 0: the total and the sale lines' returned quantities follow in the same write.
        AtualizarTotal(devolucao);
        RecalcularQtdDevolvidaVenda(d, devolucao);
    });
    return {};
}

// Quantity and status are both checked before anything is stored, and either one throws when
// invalid. A blank status counts as REVENDA, the same default ImportarVenda writes.
void TEditor::GravarLinha(int linha, const QString& qtdDigitada, const QString& status) {
    const Decimal qtd = LerQtdDevolvida(qtdDigitada);
    QString retorno = status.trimmed().toUpper();
    if (retorno.isEmpty()) retorno = QStringLiteral("REVENDA");
    if (retorno != QLatin1String("REVENDA") && retorno != QLatin1String("AVARIADO") && retorno != QLatin1String("GARANTIA"))
        throw Excecao(QString::fromUtf8("Retorno Estoque deve ser REVENDA, AVARIADO ou GARANTIA."));
    LinhasDevolucao::GravarQtd(d, Tabelas(), linha, qtd, retorno);
}

void TEditor::ExcluirLinha(int linha) { LinhasDevolucao::Excluir(d, Tabelas(), linha); }

void TEditor::AtualizarTotal(int devolucao) { LinhasDevolucao::AtualizarTotal(d, Tabelas(), devolucao); }

// Gives the shared recalculation an atomic write of its own, for callers that are not already
// inside one.
void TEditor::AtualizarQtdDevolvidaVenda(int itemVenda) {
    d.GravarAtomico(QStringLiteral("quantidade devolvida do item de venda %1").arg(itemVenda),
                    [&] { RecalcularQtdDevolvidaDoItemVenda(d, itemVenda); });
}

// A return without lines gets a notice, while a wrong note, date or type throws; nothing has been
// written at that point.
TAviso TEditor::GravarCabecalho(int devolucao, const QString& tipo, const QString& obs, const QDate& data) {
    if (Linhas(devolucao).empty()) return {TAviso::Atencao, kFaltaPreencher, QString::fromUtf8("Informe os Itens da Devolução!")};
    const QString o = obs.trimmed().toUpper();
    // Checked on the trimmed, upper-cased text because that is what gets stored; upper-casing can
    // make a text longer.
    if (o.size() > 50) throw Excecao(QString::fromUtf8("Observação aceita no máximo 50 caracteres."));
    if (!data.isValid() || data.year() < 1900 || data.year() > 2999) throw Excecao(QString::fromUtf8("Data inválida: confira a data."));
    const QString t = tipo.trimmed();
    // A blank type is allowed, so an unfinished return can be saved; ConferirFinalizacao is where
    // the type becomes mandatory. Anything else must equal a list entry, since DestinoDoTipo would
    // read an unknown text as an exchange.
    if (!t.isEmpty() && !TiposDeDevolucao().contains(t))
        throw Excecao(QString::fromUtf8("Tipo de Devolução inválido: escolha um da lista."));
    d.GravarAtomico(QStringLiteral("gravar a devolucao %1").arg(devolucao), [&] {
        TConsulta u(d.Conexao, QStringLiteral("update DEVOLUCAO_MASTER set TIPO_DEVOLUCAO = :T, OBS = :O, DATA = :DATA where CODIGO = "
                                              ":D and SITUACAO = 'A'"));
        // A blank type is stored as null, not as an empty text.
        u.Param(QStringLiteral("T")) = t.isEmpty() ? QVariant() : QVariant(t);
        u.Param(QStringLiteral("O")).ComoTexto(o);
        u.Param(QStringLiteral("DATA")).ComoData(data);
        u.Param(QStringLiteral("D")).ComoInteiro(devolucao);
        u.Executar();
        if (u.RegistrosAfetados() != 1) throw Excecao(QString::fromUtf8("Somente devolução ABERTA pode ser alterada."));
    });
    return {};
}

// The lines are tested before the type, so a return lacking both is told about the lines first.
// The type is taken from the argument, not from the stored header.
TAviso TEditor::ConferirFinalizacao(int devolucao, const QString& tipo) {
    if (Linhas(devolucao).empty()) return {TAviso::Atencao, kFaltaPreencher, QString::fromUtf8("Informe os Itens da Devolução!")};
    if (tipo.trimmed().isEmpty()) return {TAviso::Atencao, kFaltaPreencher, QString::fromUtf8("Selecione o Tipo de Devolução!")};
    return {};
}

// Offers the CPF recorded on the original sale. The result is empty when no sale was imported,
// because the join then finds no row.
QString TEditor::CpfSugerido(int devolucao) {
    TConsulta q(d.Conexao, QStringLiteral("select V.CPF_NOTA from DEVOLUCAO_MASTER M join VENDAS_MASTER V on V.CODIGO = M.FK_VENDA "
                                          "where M.CODIGO = :D and M.FK_VENDA > 0"));
    q.Param(QStringLiteral("D")).ComoInteiro(devolucao);
    q.Abrir();
    return q.Vazia() ? QString() : Txt(q.Campo(0));
}

// Without a customer it does nothing and returns the same empty notice as a success. A return that
// is not open is answered with a notice, where GravarCabecalho throws.
TAviso TEditor::VincularCliente(int devolucao, int cliente) {
    TAviso recusa{TAviso::Atencao, kAtencao, QString::fromUtf8("Somente devolução ABERTA pode trocar o cliente.")};
    if (cliente <= 0) return {};
    bool feito = false;
    d.GravarAtomico(QStringLiteral("cliente da devolucao %1").arg(devolucao), [&] {
        TConsulta u(d.Conexao, QStringLiteral("update DEVOLUCAO_MASTER set FK_CLIENTE = :C where CODIGO = :D and SITUACAO = 'A'"));
        u.Param(QStringLiteral("C")).ComoInteiro(cliente);
        u.Param(QStringLiteral("D")).ComoInteiro(devolucao);
        u.Executar();
        // The flag is carried out of the lambda so that the refusal can be returned after the
        // write has ended.
        feito = u.RegistrosAfetados() == 1;
    });
    return feito ? TAviso{} : recusa;
}

// Rows follow the sale's item order, as in Linhas. A null TOTAL is replaced by quantity times
// price: 3 at 4.00 gives 12.00.
QString SqlDoComprovante() {
    return QStringLiteral("select P.CODIGO, P.DESCRICAO, D.STATUS_RETORNO, D.QTD, D.PRECO, coalesce(D.TOTAL, D.QTD * D.PRECO) as "
                          "TOTAL from DEVOLUCAO_DETALHE D join PRODUTO P on P.CODIGO = D.FK_PRODUTO where D.FK_DEVOLUCAO = :D "
                          "order by D.ITEM, D.CODIGO");
}

// Mixes the stored header with the result of the finalising passed in as r. The financial
// destination is always printed, from the type saved in the header, so the type must be stored
// before this is called. The other sentences appear only for figures above zero.
TComprovante TEditor::Comprovante(int devolucao, const TResultadoDevolucao& r) {
    const TCabecalho c = Cabecalho(devolucao);
    TComprovante t;
    t.Titulo = QString::fromUtf8("Comprovante de Devolução de Venda Nº %1").arg(c.Codigo);
    t.Subtitulo = QStringLiteral("Cliente: %1  |  Venda de origem Nº %2").arg(c.NomeCliente).arg(c.Venda);
    t.Infos << QStringLiteral("Destino financeiro: ") + c.Tipo;
    const Decimal zero;
    if (r.ValorCaixa > zero) t.Infos << QStringLiteral("Devolvido em DINHEIRO no caixa: R$ ") + Dinheiro(r.ValorCaixa);
    if (r.ValorAbatidoParcelas > zero)
        t.Infos << QStringLiteral("Abatido das parcelas em aberto do Contas a Receber: R$ ") + Dinheiro(r.ValorAbatidoParcelas);
    // The credit comes from r, but the balance is asked for while the receipt is being built, so a
    // receipt made later can show a different balance beside the same credit.
    if (r.ValorCredito > zero)
        t.Infos << QString::fromUtf8("CRÉDITO gerado para o cliente: R$ %1  (saldo atual: R$ %2)")
                       .arg(Dinheiro(r.ValorCredito), Dinheiro(TDevolucaoController(d).SaldoCreditoCliente(c.Cliente)));
    if (r.ValorReembolso > zero)
        t.Infos << QStringLiteral("Reembolso a pagar ao cliente (PIX/TED) lançado no Contas a Pagar: R$ ") + Dinheiro(r.ValorReembolso);
    if (r.NumeroNFe > 0)
        t.Infos << QString::fromUtf8("NF-e de devolução Nº %1 série %2 (transmitir pela tela de NF-e).").arg(r.NumeroNFe).arg(r.SerieNFe);
    return t;
}

// One payment row of TIPO 'I' with a filled CODIGOPAGAMENTOPIX is enough. Null and spaces-only
// codes count as not filled, so such a payment alone gives false.
bool TEditor::VendaPagaComPixDinamico(int venda) {
    TConsulta q(d.Conexao, QStringLiteral("select first 1 1 from VENDAS_FPG where VENDAS_MASTER = :V and TIPO = 'I' and "
                                          "trim(coalesce(CODIGOPAGAMENTOPIX, '')) <> ''"));
    q.Param(QStringLiteral("V")).ComoInteiro(venda);
    q.Abrir();
    return !q.Vazia();
}
}  // namespace EditorDevolucaoVenda
