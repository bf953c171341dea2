/*
 * Keeps a purchase return while it is being put together. Nova creates an empty open header,
 * ImportarCompra ties it to a finalised purchase and adds the returnable lines at quantity 0, and
 * GravarLinha then records what goes back. Line changes go through LinhasDevolucao, driven by the
 * table from Tabelas, which also carries the hooks for the purchase item's returned quantity and
 * for the variant rows. Header updates demand SITUACAO = 'A' in their where clause, so a return in
 * another state matches no row and is refused. Refusals come back as a filled TAviso or are thrown
 * as Excecao; an empty TAviso means success.
 */
#include "sales/devolucao/EditorDevolucaoCompra.h"

#include "core/data/Dados.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "sales/devolucao/LinhasDevolucao.h"
#include "sales/devolucao/PassosDevolucao.h"

#include <QRegularExpression>

using namespace PassosDevolucao;

namespace EditorDevolucaoCompra {
namespace {
const QString kFaltaPreencher = QStringLiteral("Falta preencher");
const QString kSomenteAberta = QString::fromUtf8("Somente devolução ABERTA pode ser alterada.");
// The delete has to run before the insert, or each rebuild would add a second set of rows for the
// same variants.
void RefazerGrades(TDados& dados, int devolucao) {
    // One row per variant returned, rebuilt from the lines, so the
    // variant stock goes down on finalising and back on cancelling.
    TConsulta x(dados.Conexao, QStringLiteral("delete from DEVOLUCAO_COMPRA_GRADE where FK_DEVOLUCAO = :D"));
    x.Param(QStringLiteral("D")).ComoInteiro(devolucao);
    x.Executar();
    // The variant comes from the purchase item, not from the return line. Lines of one variant are
    // summed: quantities 2 and 3 give one row with 5. Lines without a variant or still at quantity
    // 0 give no row.
    TConsulta g(dados.Conexao, QStringLiteral("insert into DEVOLUCAO_COMPRA_GRADE (FK_DEVOLUCAO, FK_GRADE, FK_PRODUTO, QTD_DEVOLVIDA) "
                                              "select D.FK_DEVOLUCAO_COMPRA_M, C.FK_GRADE_PRODUTO, D.ID_PRODUTO, sum(D.QTD_DEVOLVIDA) "
                                              "from DEVOLUCAO_COMPRA_D D join COMPRA_ITENS C on C.ID = D.FK_COMPRA_ITEM where "
                                              "D.FK_DEVOLUCAO_COMPRA_M = :D and C.FK_GRADE_PRODUTO > 0 and D.QTD_DEVOLVIDA > 0 group "
                                              "by D.FK_DEVOLUCAO_COMPRA_M, C.FK_GRADE_PRODUTO, D.ID_PRODUTO"));
    g.Param(QStringLiteral("D")).ComoInteiro(devolucao);
    g.Executar();
}

// The purchase return's lines, for the store both editors share.
const LinhasDevolucao::TTabelas& Tabelas() {
    // Built once, on the first call, and shared by every editor. The hooks receive TDados as an
    // argument instead of capturing it, so the static table is not tied to the connection of
    // whoever called first.
    static const LinhasDevolucao::TTabelas t{
        "DEVOLUCA_COMPRA_M", "DEVOLUCAO_COMPRA_D", "FK_DEVOLUCAO_COMPRA_M", "FK_COMPRA_ITEM", "QTD_COMPRADA", "QTD_DEVOLVIDA", 2,
        [](TDados& dados, int item) { TEditor(dados).AtualizarQtdDevolvidaCompra(item); }, &RefazerGrades,
        // The purchase editor's own wording, as its users know it.
        "Quantidade Devolvida não pode ser miaor que Quantidade"};
    return t;
}
}  // namespace

// A line with a null TOTAL is valued as quantity times price, so 2 at 10.50 prints 21.00. The
// caller binds :D.
QString SqlDoComprovante() {
    return QStringLiteral("select P.CODIGO, P.DESCRICAO, D.QTD_DEVOLVIDA as QTD, D.PRECO, coalesce(D.TOTAL, D.QTD_DEVOLVIDA * "
                          "D.PRECO) as TOTAL from DEVOLUCAO_COMPRA_D D join PRODUTO P on P.CODIGO = D.ID_PRODUTO where "
                          "D.FK_DEVOLUCAO_COMPRA_M = :D order by P.DESCRICAO, D.CODIGO");
}

// Only a reference is kept, so the TDados must outlive the editor.
TEditor::TEditor(TDados& dados) : d(dados) {}

// The code is drawn and the row inserted in the same atomic write, and the lambda hands the code
// out through the captured local. Supplier and purchase stay null until ImportarCompra fills them.
int TEditor::Nova() {
    int codigo = 0;
    d.GravarAtomico(QStringLiteral("nova devolucao de compra"), [&] {
        codigo = d.Numerador(QStringLiteral("DEVOLUCA_COMPRA_M"), QStringLiteral("CODIGO"), QStringLiteral("N"));
        TConsulta q(d.Conexao, QStringLiteral("insert into DEVOLUCA_COMPRA_M (CODIGO, SITUACAO, DATA, TOTAL, FK_EMPRESA) values (:C, "
                                              "'A', :DATA, 0, :E)"));
        q.Param(QStringLiteral("C")).ComoInteiro(codigo);
        q.Param(QStringLiteral("DATA")).ComoData(Relogio::Agora().date());
        q.Param(QStringLiteral("E")).ComoInteiro(d.idEmpresa);
        q.Executar();
    });
    return codigo;
}

// The left joins let a return with no supplier yet still be read, with 0 for the missing keys.
// Columns are read by position, so the select list and the Campo indexes must change together. An
// unknown code throws.
TCabecalho TEditor::Cabecalho(int devolucao) {
    TConsulta q(d.Conexao, QStringLiteral("select M.CODIGO, coalesce(M.NUMERO_COMPRA, 0), coalesce(M.FK_FORNECEDOR, 0), P.RAZAO, "
                                              "E.RAZAO, coalesce(M.FK_EMPRESA, 0), M.OBSERVACAO, M.SITUACAO, M.DATA, M.TOTAL from "
                                              "DEVOLUCA_COMPRA_M M left join PESSOA P on P.CODIGO = M.FK_FORNECEDOR left join EMPRESA E "
                                              "on E.CODIGO = M.FK_EMPRESA where M.CODIGO = :D"));
    q.Param(QStringLiteral("D")).ComoInteiro(devolucao);
    q.Abrir();
    if (q.Vazia()) throw Excecao(QString::fromUtf8("Devolução %1 não encontrada.").arg(devolucao));
    TCabecalho c;
    c.Codigo = Int(q.Campo(0));
    c.Compra = Int(q.Campo(1));
    c.Fornecedor = Int(q.Campo(2));
    c.NomeFornecedor = Txt(q.Campo(3));
    c.NomeEmpresa = Txt(q.Campo(4));
    c.Empresa = Int(q.Campo(5));
    c.Obs = Txt(q.Campo(6));
    c.Situacao = Txt(q.Campo(7));
    // A null date becomes an invalid QDate, which GravarCabecalho would refuse if it were handed
    // back unchanged.
    c.Data = q.Campo(8).EhNulo() ? QDate() : q.Campo(8).ComoData();
    c.Total = Dec(q.Campo(9));
    return c;
}

// Each row is built by aggregate initialisation, so the select order must follow the field order
// of TLinha. A return without lines gives an empty vector, which GravarCabecalho and
// ConferirFinalizacao test for.
std::vector<TLinha> TEditor::Linhas(int devolucao) {
    TConsulta q(d.Conexao, QStringLiteral("select D.CODIGO, coalesce(D.ID_PRODUTO, 0), P.DESCRICAO, D.QTD_COMPRADA, D.QTD_DEVOLVIDA, "
                                              "D.PRECO, D.TOTAL, coalesce(D.FK_COMPRA_ITEM, 0) from DEVOLUCAO_COMPRA_D D left join "
                                              "PRODUTO P on P.CODIGO = D.ID_PRODUTO where D.FK_DEVOLUCAO_COMPRA_M = :D order by D.CODIGO"));
    q.Param(QStringLiteral("D")).ComoInteiro(devolucao);
    q.Abrir();
    std::vector<TLinha> r;
    for (; !q.Eof(); q.Proximo())
        r.push_back({Int(q.Campo(0)), Int(q.Campo(1)), Txt(q.Campo(2)), Dec(q.Campo(3)), Dec(q.Campo(4)), Dec(q.Campo(5)),
                     Dec(q.Campo(6)), Int(q.Campo(7))});
    return r;
}

// Everything is checked and read before the write starts, so a refusal by notice leaves the return
// as it was. Only the state of the return is tested inside the write, and that one throws.
TAviso TEditor::ImportarCompra(int devolucao, const QString& textoCompra) {
    const QString t = textoCompra.trimmed();
    if (t.isEmpty()) return {TAviso::Atencao, kFaltaPreencher, QString::fromUtf8("Digite o número da Compra")};
    const TAviso naoEncontrada{TAviso::Informacao, QStringLiteral("Nada encontrado"),
                               QString::fromUtf8("Compra não encontrada ou não está  Finalizada!")};
    bool ok = false;
    const qint64 compra = t.toLongLong(&ok);
    // The pattern also turns down signs that toLongLong accepts, such as "+5". The upper limit is
    // the largest int: 2147483648 would not survive the int(compra) casts below, so it is reported
    // as not found.
    if (!ok || compra <= 0 || compra > 2147483647 || t.contains(QRegularExpression(QStringLiteral("[^0-9]")))) return naoEncontrada;
    TConsulta c(d.Conexao, QStringLiteral("select FORNECEDOR, EMPRESA from COMPRA where ID = :C and STATUS = 'F'"));
    c.Param(QStringLiteral("C")).ComoInteiro(int(compra));
    c.Abrir();
    if (c.Vazia()) return naoEncontrada;
    struct TItem {
        int id, produto;
        Decimal saldo, preco;
    };
    std::vector<TItem> itens;
    Decimal saldoCompra(0, 3);
    {
        // The balance is bought minus already returned, with nulls as 0: 10 bought and 4 returned
        // leave 6.
        TConsulta l(d.Conexao, QStringLiteral("select ID, FK_PRODUTO, coalesce(QTD, 0) - coalesce(QTD_DEVOLVIDA, 0), "
                                              "coalesce(VL_UNITARIO, 0) from COMPRA_ITENS where FK_COMPRA = :C order by ITEM, ID"));
        l.Param(QStringLiteral("C")).ComoInteiro(int(compra));
        l.Abrir();
        for (; !l.Eof(); l.Proximo()) {
            const TItem i{Int(l.Campo(0)), Int(l.Campo(1)), Dec(l.Campo(2)), Dec(l.Campo(3))};
            // The sum takes in every line, while only those with a positive balance are kept for
            // import. Balances 0 and 2 give a sum of 2 and one imported line.
            saldoCompra += i.saldo;
            if (i.saldo > Decimal()) itens.push_back(i);
        }
    }
    if (saldoCompra <= Decimal())
        return {TAviso::Atencao, QString::fromUtf8("Atenção"), QString::fromUtf8("Compra já foi devolvida integralmente!")};
    d.GravarAtomico(QStringLiteral("importar a compra %1 na devolucao %2").arg(compra).arg(devolucao), [&] {
        TConsulta h(d.Conexao, QStringLiteral("update DEVOLUCA_COMPRA_M set FK_FORNECEDOR = :F, FK_EMPRESA = :E, NUMERO_COMPRA = :C "
                                              "where CODIGO = :D and SITUACAO = 'A'"));
        // The purchase query is still on its row here, so c must stay open until these values have
        // been read.
        h.Param(QStringLiteral("F")) = c.Campo(0).Valor();
        h.Param(QStringLiteral("E")) = c.Campo(1).Valor();
        h.Param(QStringLiteral("C")).ComoInteiro(int(compra));
        h.Param(QStringLiteral("D")).ComoInteiro(devolucao);
        h.Executar();
        // No affected row means the return does not exist or is no longer open. The throw comes
        // before the first line is inserted.
        if (h.RegistrosAfetados() != 1) throw Excecao(kSomenteAberta);
        for (const TItem& i : itens) {
            TConsulta w(d.Conexao, QStringLiteral("insert into DEVOLUCAO_COMPRA_D (CODIGO, FK_DEVOLUCAO_COMPRA_M, ID_PRODUTO, "
                                                  "FK_COMPRA_ITEM, QTD_COMPRADA, QTD_DEVOLVIDA, PRECO, TOTAL) values (:L, :D, :P, :I, "
                                                  ":Q, 0, :PR, 0)"));
            w.Param(QStringLiteral("L")).ComoInteiro(
                d.Numerador(QStringLiteral("DEVOLUCAO_COMPRA_D"), QStringLiteral("CODIGO"), QStringLiteral("N")));
            w.Param(QStringLiteral("D")).ComoInteiro(devolucao);
            w.Param(QStringLiteral("P")).ComoInteiro(i.produto);
            w.Param(QStringLiteral("I")).ComoInteiro(i.id);
            // QTD_COMPRADA receives the balance, not the quantity first bought: with 10 bought and
            // 4 returned earlier, the line shows 6.
            w.Param(QStringLiteral("Q")).ComoDecimal(i.saldo);
            w.Param(QStringLiteral("PR")).ComoDecimal(i.preco.ComEscala(2));
            w.Executar();
        }
    });
    return {};
}

// The typed text goes through the sale editor's parser, so both editors accept the same formats
// and limits. The empty last argument is the stock status, which purchase lines do not carry.
void TEditor::GravarLinha(int linha, const QString& qtdDigitada) {
    LinhasDevolucao::GravarQtd(d, Tabelas(), linha, EditorDevolucaoVenda::LerQtdDevolvida(qtdDigitada), QString());
}

void TEditor::ExcluirLinha(int linha) { LinhasDevolucao::Excluir(d, Tabelas(), linha); }

void TEditor::AtualizarTotal(int devolucao) { LinhasDevolucao::AtualizarTotal(d, Tabelas(), devolucao); }

// Recomputes the figure from the return lines instead of adding to it, so running it twice changes
// nothing. Open and finalised returns count and other states do not: 2 in an open return, 3 in a
// finalised one and 4 in a cancelled one give 5. With no lines left it falls back to 0. Since open
// returns count, ImportarCompra already sees their quantities as taken.
void TEditor::AtualizarQtdDevolvidaCompra(int item) {
    d.GravarAtomico(QStringLiteral("quantidade devolvida do item de compra %1").arg(item), [&] {
        TConsulta u(d.Conexao, QStringLiteral("update COMPRA_ITENS set QTD_DEVOLVIDA = (select coalesce(sum(L.QTD_DEVOLVIDA), 0) from "
                                              "DEVOLUCAO_COMPRA_D L join DEVOLUCA_COMPRA_M M on M.CODIGO = L.FK_DEVOLUCAO_COMPRA_M "
                                              "where L.FK_COMPRA_ITEM = :I and M.SITUACAO in ('A', 'F')) where ID = :I2"));
        u.Param(QStringLiteral("I")).ComoInteiro(item);
        u.Param(QStringLiteral("I2")).ComoInteiro(item);
        u.Executar();
    });
}

// A return without lines is answered with a notice, while a bad text or date throws. All of these
// checks run before the write.
TAviso TEditor::GravarCabecalho(int devolucao, const QString& obs, const QDate& data) {
    if (Linhas(devolucao).empty()) return {TAviso::Atencao, kFaltaPreencher, QString::fromUtf8("Informe os Itens da Devolução!")};
    const QString o = obs.trimmed().toUpper();
    // The length is measured after trimming and upper-casing, because that is the text stored and
    // upper-casing can lengthen it (ß becomes SS).
    if (o.size() > 100) throw Excecao(QString::fromUtf8("Observação aceita no máximo 100 caracteres."));
    if (!data.isValid() || data.year() < 1900 || data.year() > 2999) throw Excecao(QString::fromUtf8("Data inválida: confira a data."));
    d.GravarAtomico(QStringLiteral("gravar a devolucao de compra %1").arg(devolucao), [&] {
        TConsulta u(d.Conexao, QStringLiteral("update DEVOLUCA_COMPRA_M set OBSERVACAO = :O, DATA = :DATA where CODIGO = :D and "
                                              "SITUACAO = 'A'"));
        u.Param(QStringLiteral("O")).ComoTexto(o);
        u.Param(QStringLiteral("DATA")).ComoData(data);
        u.Param(QStringLiteral("D")).ComoInteiro(devolucao);
        u.Executar();
        if (u.RegistrosAfetados() != 1) throw Excecao(kSomenteAberta);
    });
    return {};
}

// An empty notice lets the finalising go on. The test is only that the return has at least one
// line.
TAviso TEditor::ConferirFinalizacao(int devolucao) {
    if (Linhas(devolucao).empty()) return {TAviso::Atencao, kFaltaPreencher, QString::fromUtf8("Informe os Itens da Devolução!")};
    return {};
}

// Supplier and purchase are read from the stored header, while the amounts and the invoice number
// come from the result passed in. A sentence is added only for a figure above zero, so Infos may
// be empty.
TComprovante TEditor::Comprovante(int devolucao, const TResultadoDevolucao& r) {
    const TCabecalho c = Cabecalho(devolucao);
    TComprovante t;
    t.Titulo = QString::fromUtf8("Comprovante de Devolução de Compra Nº %1").arg(c.Codigo);
    t.Subtitulo = QString::fromUtf8("Fornecedor: %1  |  Compra Nº %2").arg(c.NomeFornecedor).arg(c.Compra);
    const Decimal zero;
    if (r.ValorAbatidoParcelas > zero)
        t.Infos << QStringLiteral("Abatido das parcelas em aberto do Contas a Pagar: R$ ") + Dinheiro(r.ValorAbatidoParcelas);
    if (r.ValorReembolso > zero)
        t.Infos << QString::fromUtf8("Título a receber do fornecedor (excedente): R$ ") + Dinheiro(r.ValorReembolso);
    if (r.NumeroNFe > 0)
        t.Infos << QString::fromUtf8("NF-e de devolução Nº %1 série %2 (ABERTA - transmitir pela tela de NF-e antes do transporte).")
                       .arg(r.NumeroNFe)
                       .arg(r.SerieNFe);
    return t;
}
}  // namespace EditorDevolucaoCompra
