/*
 * Reads, prices and stores quotes and their lines, and carries a quote from open to finalised or
 * discarded. Line edits meet in GravarLinha, which checks the line, locks the quote row, writes
 * the line and recomputes the totals in one GravarAtomico. The stored rows are the shared state:
 * pricing takes the customer from the database, and the discount spread takes DESCONTO from there,
 * so a header edited in memory counts only after GravarCabecalho. Refusals of typed values come
 * back as text from the Conferir functions, and the writing functions raise that text as Excecao.
 */
#include "sales/orcamento/Orcamento.h"

#include "catalog/PrecoVenda.h"
#include "core/data/Buscas.h"
#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "fiscal/nfe/LancamentoRapidoNFe.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"

#include <QRegularExpression>
#include <algorithm>

namespace Orcamento {
namespace {
Decimal Cem() { return Decimal(100, 0); }

// Blank text is stored as NULL, other text without its outer spaces. ConferirCabecalho measures
// the trimmed length for the same reason.
QVariant TextoOuNulo(const QString& v) { return v.trimmed().isEmpty() ? QVariant() : QVariant(v.trimmed()); }

// The line's key comes from a generator and is separate from ITEM, which is the line's number
// within its own quote.
qint64 CodigoDaLinha(TDados& d) {
    return d.ProximoCodigoGerador(QStringLiteral("ORCAMENTO_ITEM"), QStringLiteral("CODIGO"),
                                  QStringLiteral("GEN_ORCAMENTO_ITEM_ID"));
}

// ITEM as the largest of the quote + 1, read in the write that inserts it.
int ProximoItem(TDados& d, int orcamento) {
    // Passing the transaction makes the number part of the current write. The caller must already
    // hold the quote's row lock: without it two computers adding lines to one quote could both
    // read 4 as the largest and both insert 5.
    return d.Numerador(QStringLiteral("ORCAMENTO_ITEM"), QStringLiteral("ITEM"), QStringLiteral("S"),
                       QStringLiteral("FK_ORCAMENTO"), QString::number(orcamento), &d.Transacao);
}

int QuantasLinhas(TDados& d, int orcamento) {
    // A count returns one row even when the quote has no lines, so the field is read without
    // testing for an empty result.
    TConsulta q(d.Conexao, QStringLiteral("select count(*) from ORCAMENTO_ITEM where FK_ORCAMENTO = :O"));
    q.Param(QStringLiteral("O")).ComoInteiro(orcamento);
    q.Abrir();
    return q.Campo(0).ComoInteiro();
}

// SUBTOTAL and TOTAL from the lines, inside the caller's write.
void TotaisNaGravacao(TDados& d, int orcamento) {
    // The sum is written out twice because the right side of an SQL update reads the row as it was
    // before, so TOTAL could not rely on the new SUBTOTAL. Lines of 30.00 and 20.00 with a
    // discount of 5.00 give SUBTOTAL 50.00 and TOTAL 45.00. The coalesce turns the NULL sum of a
    // quote without lines into 0.
    TConsulta u(d.Conexao, QStringLiteral(
        "update ORCAMENTO O set SUBTOTAL = (select coalesce(sum(I.TOTAL), 0) from ORCAMENTO_ITEM I where "
        "I.FK_ORCAMENTO = O.CODIGO), TOTAL = (select coalesce(sum(I.TOTAL), 0) from ORCAMENTO_ITEM I where "
        "I.FK_ORCAMENTO = O.CODIGO) - coalesce(O.DESCONTO, 0) where O.CODIGO = :O"));
    u.Param(QStringLiteral("O")).ComoInteiro(orcamento);
    u.Executar();
}

// Fills Codigo and Item in the caller's line, which is how LancarItemPorCodigo can return the new
// code. Call it only after TravarParaAlterar in the same write, since ProximoItem depends on that
// lock. The line's DESCONTO is not set here; RatearDesconto writes it.
void InserirLinha(TDados& d, int orcamento, TLinhaOrcamento& l) {
    l.Codigo = static_cast<int>(CodigoDaLinha(d));
    l.Item = ProximoItem(d, orcamento);
    TConsulta i(d.Conexao, QStringLiteral(
        "insert into ORCAMENTO_ITEM (CODIGO, FK_ORCAMENTO, FK_PRODUTO, DESCRICAO, QTD, PRECO, TOTAL, ITEM, FK_GRADE) "
        "values (:C, :O, :P, :D, :Q, :PRECO, :T, :ITEM, :G)"));
    i.Param(QStringLiteral("C")).ComoInteiro(l.Codigo);
    i.Param(QStringLiteral("O")).ComoInteiro(orcamento);
    i.Param(QStringLiteral("P")).ComoInteiro(l.Produto);
    i.Param(QStringLiteral("D")).ComoTexto(l.Descricao.left(100));
    i.Param(QStringLiteral("Q")).ComoDecimal(l.Qtd);
    i.Param(QStringLiteral("PRECO")).ComoDecimal(l.Preco);
    i.Param(QStringLiteral("T")).ComoDecimal(l.Total);
    i.Param(QStringLiteral("ITEM")).ComoInteiro(l.Item);
    // No grade is stored as NULL, not 0; LinhasDoOrcamento turns it back into 0 when reading.
    i.Param(QStringLiteral("G")) = l.Grade > 0 ? QVariant(l.Grade) : QVariant();
    i.Executar();
}

// Inside a write that changes the quote: its row locked, so a cancel from
// another computer waits for this write or this write sees it and refuses.
void TravarParaAlterar(TDados& d, int orcamento) {
    // The lock lasts until the surrounding write ends, so this must be the first step inside
    // GravarAtomico. Only 'C' is refused: a quote in 'F' still passes, which Finalizar needs for
    // its spread.
    TConsulta q(d.Conexao, QStringLiteral("select trim(SITUACAO) from ORCAMENTO where CODIGO = :O with lock"));
    q.Param(QStringLiteral("O")).ComoInteiro(orcamento);
    q.Abrir();
    if (q.Vazia()) throw Excecao(QString::fromUtf8("Orçamento não encontrado!"));
    if (q.Campo(0).ComoTexto() == QLatin1String("C")) throw Excecao(kCancelado);
}

// Gives an empty text when the product does not exist; LancarItemPorCodigo then puts a substitute
// in its place.
QString DescricaoDoProduto(TDados& d, int produto) {
    TConsulta q(d.Conexao, QStringLiteral("select DESCRICAO from PRODUTO where CODIGO = :P"));
    q.Param(QStringLiteral("P")).ComoInteiro(produto);
    q.Abrir();
    return q.Vazia() ? QString() : q.Campo(0).ComoTexto().trimmed();
}

// Three decimals, the scale GravarLinha gives quantities, so 2 is logged as 2.000.
QString Num3(const Decimal& v) { return QString::number(v.ParaDouble(), 'f', 3); }

// Built once and shared by the header check and AplicarCliente. The comparison is case-sensitive,
// so callers must bring the state in upper case.
const QStringList& UFs() {
    static const QStringList ufs = QStringLiteral("AC AL AM AP BA CE DF ES GO MA MG MS MT PA PB PE PI PR RJ RN RO RR RS "
                                                  "SC SE SP TO").split(' ');
    return ufs;
}
}  // namespace

// Fields are read by a running index, so the select list and the assignments below must stay in
// the same order. A column added to one and not to the other shifts every field after it.
TOrcamento LerOrcamento(TDados& d, int codigo) {
    TConsulta q(d.Conexao, QStringLiteral(
        "select CODIGO, DATA, coalesce(FKVENDEDOR, 0), coalesce(FK_CLIENTE, 0), CLIENTE, TELEFONE, CELULAR, ENDERECO, "
        "NUMERO, BAIRRO, CIDADE, UF, CEP, CNPJ, FORMA_PAGAMENTO, coalesce(VALIDADE, 0), OBS, trim(SITUACAO), "
        "coalesce(SUBTOTAL, 0), coalesce(DESCONTO, 0), coalesce(PERCENTUAL, 0), coalesce(TOTAL, 0), "
        "coalesce(FKEMPRESA, 0) from ORCAMENTO where CODIGO = :C"));
    q.Param(QStringLiteral("C")).ComoInteiro(codigo);
    q.Abrir();
    TOrcamento o;
    if (q.Vazia()) return o;
    int i = 0;
    // Each call moves the index on by one, so these calls cannot be reordered or repeated freely.
    const auto t = [&] { return q.Campo(i++).ComoTexto().trimmed(); };
    o.Codigo = q.Campo(i++).ComoInteiro();
    o.Data = q.Campo(i++).ComoData();
    o.Vendedor = q.Campo(i++).ComoInteiro();
    o.Cliente = q.Campo(i++).ComoInteiro();
    o.NomeCliente = t();
    o.Telefone = t();
    o.Celular = t();
    o.Endereco = t();
    o.Numero = t();
    o.Bairro = t();
    o.Cidade = t();
    o.UF = t();
    o.CEP = t();
    o.CNPJ = t();
    o.FormaPagamento = t();
    o.Validade = q.Campo(i++).ComoInteiro();
    // Read without trimming, unlike the other texts, so spaces and line breaks in the notes
    // survive a load and save.
    o.Obs = q.Campo(i++).ComoTexto();
    o.Situacao = t();
    o.Subtotal = q.Campo(i++).ComoDecimal();
    o.Desconto = q.Campo(i++).ComoDecimal();
    o.Percentual = q.Campo(i++).ComoDecimal();
    o.Total = q.Campo(i++).ComoDecimal();
    o.Empresa = q.Campo(i++).ComoInteiro();
    return o;
}

int NovoOrcamento(TDados& d, int empresa) {
    TConsulta v(d.Conexao, QStringLiteral("select first 1 VENDEDOR_PADRAO from VENDAS_PARAMETROS where EMPRESA = :E"));
    v.Param(QStringLiteral("E")).ComoInteiro(empresa);
    v.Abrir();
    // The seller stays NULL when the company has no parameters row; LerOrcamento shows that as 0,
    // and ConferirGravacao then asks for a seller.
    const QVariant vendedor = v.Vazia() ? QVariant() : v.Campo(0).Valor();
    // Taken before the write because the write's label and the return value both need it.
    const int codigo = static_cast<int>(
        d.ProximoCodigoGerador(QStringLiteral("ORCAMENTO"), QStringLiteral("CODIGO"), QStringLiteral("GEN_ORCAMENTO_ID")));
    d.GravarAtomico(QStringLiteral("novo orcamento %1").arg(codigo), [&] {
        TConsulta i(d.Conexao, QStringLiteral("insert into ORCAMENTO (CODIGO, SITUACAO, DATA, TOTAL, SUBTOTAL, DESCONTO, "
                                              "PERCENTUAL, FKEMPRESA, FKVENDEDOR) values (:C, 'A', :D, 0, 0, 0, 0, :E, :V)"));
        i.Param(QStringLiteral("C")).ComoInteiro(codigo);
        i.Param(QStringLiteral("D")).ComoData(Relogio::Agora().date());
        i.Param(QStringLiteral("E")).ComoInteiro(empresa);
        // Assigned as a QVariant so that a NULL seller reaches the column as NULL and does not
        // become 0.
        i.Param(QStringLiteral("V")) = vendedor;
        i.Executar();
    });
    return codigo;
}

// Stops at the first refusal, so the order of the tests decides which message the user sees when
// several values are wrong.
QString ConferirCabecalho(const TOrcamento& o) {
    struct Limite {
        const QString& v;
        int max;
    };
    // Limite holds references into the header, so no text is copied. The message quotes only the
    // first 20 characters of the offending text.
    for (const Limite& l : {Limite{o.NomeCliente, 50}, Limite{o.Endereco, 50}, Limite{o.Numero, 10},
                            Limite{o.Bairro, 35}, Limite{o.Cidade, 35}, Limite{o.CNPJ, 20},
                            Limite{o.FormaPagamento, 60}})
        if (l.v.trimmed().size() > l.max) return QStringLiteral("Texto maior que o permitido: \"%1\"").arg(l.v.left(20));
    static const QRegularExpression digitos(QStringLiteral("^[0-9]*$"));
    // The pattern accepts an empty text, so a missing phone passes. Punctuation is refused here,
    // which is why AplicarCliente strips it from the registered numbers.
    for (const QString& v : {o.Telefone, o.Celular})
        if (!digitos.match(v).hasMatch() || v.size() > 13) return QStringLiteral("Telefone inválido!");
    if (!digitos.match(o.CEP).hasMatch() || o.CEP.size() > 8) return QStringLiteral("CEP inválido!");
    if (!o.UF.isEmpty() && !UFs().contains(o.UF)) return QStringLiteral("UF inválida!");
    if (o.Validade < 0 || o.Validade > 9999) return QStringLiteral("Validade inválida!");
    if (o.Desconto < Decimal() || o.Desconto > Decimal(9999999999LL, 0)) return QStringLiteral("Valor Inválido!");
    // Both ends are accepted: 0 and 100 percent pass.
    if (o.Percentual < Decimal() || o.Percentual > Cem()) return QStringLiteral("Percentual inválido!");
    return {};
}

// Everything about the previous customer is emptied before the lookup, so no old address or phone
// can stay beside a new name. When the code is not found the quote keeps the typed name with
// Cliente 0, the same as a name typed freely.
void AplicarCliente(TDados& d, TOrcamento& o, const QString& nome, int cliente) {
    o.Cliente = 0;
    o.NomeCliente = nome.trimmed().toUpper().left(50);
    o.Endereco = o.Numero = o.Bairro = o.Cidade = o.UF = o.CEP = o.CNPJ = o.Telefone = o.Celular = QString();
    if (cliente <= 0) return;
    TConsulta q(d.Conexao, QStringLiteral("select RAZAO, ENDERECO, NUMERO, BAIRRO, MUNICIPIO, UF, CEP, CNPJ, FONE1, CELULAR1 "
                                          "from PESSOA where CODIGO = :C"));
    q.Param(QStringLiteral("C")).ComoInteiro(cliente);
    q.Abrir();
    if (q.Vazia()) return;
    static const QRegularExpression naoDigito(QStringLiteral("[^0-9]"));
    // Cut to the quote's columns: a long register must not stop the quote.
    const auto t = [&](int i, int max) { return q.Campo(i).ComoTexto().trimmed().left(max); };
    // Digits are kept first and the text cut afterwards: "12345-678" becomes "12345678" and fits
    // the 8 places. Cutting first would lose the last digit.
    const auto digitos = [&](int i, int max) { return q.Campo(i).ComoTexto().remove(naoDigito).left(max); };
    o.Cliente = cliente;
    o.NomeCliente = t(0, 50).toUpper();
    o.Endereco = t(1, 50);
    o.Numero = t(2, 10);
    o.Bairro = t(3, 35);
    o.Cidade = t(4, 35);
    o.UF = t(5, 2).toUpper();
    // An unknown state in the register is dropped, because ConferirCabecalho would refuse it and
    // the quote could not be stored.
    if (!UFs().contains(o.UF)) o.UF.clear();
    o.CEP = digitos(6, 8);
    o.CNPJ = t(7, 20);
    o.Telefone = digitos(8, 13);
    o.Celular = digitos(9, 13);
}

// The values are checked before the write opens, so a refusal takes no lock. The cancelled test
// has to wait for the row lock inside the write, where another computer can no longer change the
// answer.
void GravarCabecalho(TDados& d, const TOrcamento& o) {
    const QString recusa = ConferirCabecalho(o);
    if (!recusa.isEmpty()) throw Excecao(recusa);
    d.GravarAtomico(QStringLiteral("orcamento %1").arg(o.Codigo), [&] {
        TravarParaAlterar(d, o.Codigo);
        // TOTAL is worked out from the SUBTOTAL stored in the row, not from o.Subtotal, so lines
        // written since the header was loaded still count. The Subtotal and Total held in memory
        // are not written.
        TConsulta u(d.Conexao, QStringLiteral(
            "update ORCAMENTO set FKVENDEDOR = :VEND, FK_CLIENTE = :FKC, CLIENTE = :CLI, TELEFONE = :TEL, CELULAR = :CEL, "
            "ENDERECO = :END, NUMERO = :NUM, BAIRRO = :BAI, CIDADE = :CID, UF = :UF, CEP = :CEP, CNPJ = :CNPJ, "
            "FORMA_PAGAMENTO = :FPG, VALIDADE = :VAL, OBS = :OBS, DESCONTO = :DESC, PERCENTUAL = :PERC, "
            "TOTAL = coalesce(SUBTOTAL, 0) - :DESC where CODIGO = :C"));
        // No seller is stored as NULL while no customer is stored as 0; LerOrcamento reads both as
        // 0.
        u.Param(QStringLiteral("VEND")) = o.Vendedor > 0 ? QVariant(o.Vendedor) : QVariant();
        u.Param(QStringLiteral("FKC")).ComoInteiro(o.Cliente);
        u.Param(QStringLiteral("CLI")) = TextoOuNulo(o.NomeCliente.toUpper());
        u.Param(QStringLiteral("TEL")) = TextoOuNulo(o.Telefone);
        u.Param(QStringLiteral("CEL")) = TextoOuNulo(o.Celular);
        u.Param(QStringLiteral("END")) = TextoOuNulo(o.Endereco);
        u.Param(QStringLiteral("NUM")) = TextoOuNulo(o.Numero);
        u.Param(QStringLiteral("BAI")) = TextoOuNulo(o.Bairro);
        u.Param(QStringLiteral("CID")) = TextoOuNulo(o.Cidade);
        u.Param(QStringLiteral("UF")) = TextoOuNulo(o.UF);
        u.Param(QStringLiteral("CEP")) = TextoOuNulo(o.CEP);
        u.Param(QStringLiteral("CNPJ")) = TextoOuNulo(o.CNPJ);
        u.Param(QStringLiteral("FPG")) = TextoOuNulo(o.FormaPagamento);
        u.Param(QStringLiteral("VAL")).ComoInteiro(o.Validade);
        u.Param(QStringLiteral("OBS")).ComoTexto(o.Obs);
        u.Param(QStringLiteral("DESC")).ComoDecimal(o.Desconto.Arredondado(2));
        u.Param(QStringLiteral("PERC")).ComoDecimal(o.Percentual.Arredondado(2));
        u.Param(QStringLiteral("C")).ComoInteiro(o.Codigo);
        u.Executar();
    });
}

// Multiplies before dividing so that rounding to cents happens once: 10 percent of 250.00 gives a
// discount of 25.00 and a total of 225.00. Changes only the header in memory.
void SairDescontoPercentual(TOrcamento& o) {
    o.Desconto = (o.Percentual * o.Subtotal).Dividido(Cem(), 2);
    o.Total = o.Subtotal - o.Desconto;
}

void SairDescontoValor(TOrcamento& o) {
    o.Total = o.Subtotal - o.Desconto;
    // The percentage is what the total leaves of 100: a subtotal of 200.00 less 50.00 leaves
    // 150.00, which is 75 percent, so Percentual is 25.00. With a subtotal of 0 the percentage
    // stays as it was, since there is nothing to divide by.
    if (o.Subtotal > Decimal()) o.Percentual = Cem() - (o.Total * Cem()).Dividido(o.Subtotal, 2);
}

// A package of 12 at 24.00 gives 2.00 per unit. A price or quantity of zero or below gives 0,
// which LancarItemPorCodigo takes as the sign to use the product's own price.
Decimal TEmbalagemAchada::PrecoUnitario() const {
    if (!(PrecoEmbalagem > Decimal()) || !(Quantidade > Decimal())) return Decimal();
    return PrecoEmbalagem.Dividido(Quantidade, 2);
}

// The result is cleared first, so a code that matches nothing leaves no data from an earlier
// search. Trust the fields only when this returns true: a package found without a product or with
// no quantity returns false with its fields already filled.
bool BuscarEmbalagem(TDados& d, const QString& texto, TEmbalagemAchada& r) {
    r = TEmbalagemAchada{};
    const QString codigo = texto.trimmed().toUpper();
    // A code that is too long is refused, not cut, so it cannot match a package by its first 16
    // characters.
    if (codigo.isEmpty() || codigo.size() > 16) return false;
    // When several active packages share a code, the lowest CODIGO wins. A NULL in ATIVO counts as
    // active.
    TConsulta q(d.Conexao, QStringLiteral("select first 1 FK_CODPRO, QUANTIDADE, AUXILIAR, PRECO from EMBALAGEM where "
                                          "upper(trim(AUXILIAR)) = :A and coalesce(ATIVO, 'S') = 'S' order by CODIGO"));
    q.Param(QStringLiteral("A")).ComoTexto(codigo);
    q.Abrir();
    if (q.Vazia()) return false;
    r.Produto = q.Campo(0).ComoInteiro();
    r.Quantidade = q.Campo(1).ComoDecimal();
    r.Auxiliar = q.Campo(2).ComoTexto().trimmed();
    r.PrecoEmbalagem = q.Campo(3).ComoDecimal();
    return r.Produto > 0 && r.Quantidade > Decimal();
}

// The first source that applies decides: the grade's price, then a price found for the customer,
// then the price PrecoVigente picks from the list, wholesale and promotion values. A product or
// grade that does not exist gives 0.
Decimal PrecoDoItem(TDados& d, int cliente, int produto, int grade, const Decimal& q) {
    if (grade >= 1) {
        TConsulta g(d.Conexao, QStringLiteral("select coalesce(PRECO, 0) from PRODUTO_GRADE where CODIGO = :G"));
        g.Param(QStringLiteral("G")).ComoInteiro(grade);
        g.Abrir();
        // A grade without a price returns 0 and does not fall back to the product's price;
        // TrocarGrade relies on this to leave the line's price alone.
        return g.Vazia() ? Decimal() : g.Campo(0).ComoDecimal();
    }
    TConsulta p(d.Conexao, QStringLiteral(
        "select coalesce(PR_VENDA, 0), coalesce(PRECO_ATACADO, 0), coalesce(QTD_ATACADO, 0), coalesce(PRECO_PROMO_VAREJO, 0), "
        "coalesce(PRECO_PROMO_ATACADO, 0), INICIO_PROMOCAO, FIM_PROMOCAO from PRODUTO where CODIGO = :P"));
    p.Param(QStringLiteral("P")).ComoInteiro(produto);
    p.Abrir();
    if (p.Vazia()) return Decimal();
    const Decimal lista = p.Campo(0).ComoDecimal();
    Decimal preco = lista;
    if (cliente > 0 && PrecoDoCliente(d, cliente, produto, lista, preco)) return preco;
    // A negative quantity is priced as 0.
    const Decimal qtd = q > Decimal() ? q : Decimal();
    return PrecoVigente(lista, p.Campo(1).ComoDecimal(), p.Campo(2).ComoDecimal(), p.Campo(3).ComoDecimal(),
                        p.Campo(4).ComoDecimal(), p.Campo(5).ComoData(), p.Campo(6).ComoData(), qtd);
}

// The left joins keep a line whose product or grade row is gone, so it still shows and still
// shares in the discount. A line's own description wins, and the product's is used only where the
// line has NULL. CODIGO settles the order of lines with equal ITEM.
std::vector<TLinhaOrcamento> LinhasDoOrcamento(TDados& d, int orcamento) {
    TConsulta q(d.Conexao, QStringLiteral(
        "select I.CODIGO, coalesce(I.ITEM, 0), coalesce(I.FK_PRODUTO, 0), coalesce(I.FK_GRADE, 0), "
        "coalesce(I.DESCRICAO, P.DESCRICAO), coalesce(I.QTD, 0), coalesce(I.PRECO, 0), coalesce(I.TOTAL, 0), "
        "coalesce(I.DESCONTO, 0), P.UNIDADE, P.LOCALIZACAO, G.DESCRICAO, G.TAMANHO, G.COR from ORCAMENTO_ITEM I "
        "left join PRODUTO P on P.CODIGO = I.FK_PRODUTO left join PRODUTO_GRADE G on G.CODIGO = I.FK_GRADE "
        "where I.FK_ORCAMENTO = :O order by I.ITEM, I.CODIGO"));
    q.Param(QStringLiteral("O")).ComoInteiro(orcamento);
    q.Abrir();
    std::vector<TLinhaOrcamento> r;
    for (; !q.Eof(); q.Proximo()) {
        TLinhaOrcamento l;
        l.Codigo = q.Campo(0).ComoInteiro();
        l.Item = q.Campo(1).ComoInteiro();
        l.Produto = q.Campo(2).ComoInteiro();
        l.Grade = q.Campo(3).ComoInteiro();
        l.Descricao = q.Campo(4).ComoTexto().trimmed();
        l.Qtd = q.Campo(5).ComoDecimal();
        l.Preco = q.Campo(6).ComoDecimal();
        l.Total = q.Campo(7).ComoDecimal();
        l.Desconto = q.Campo(8).ComoDecimal();
        l.Unidade = q.Campo(9).ComoTexto().trimmed();
        l.Localizacao = q.Campo(10).ComoTexto().trimmed();
        l.NomeDaGrade = q.Campo(11).ComoTexto().trimmed();
        // The size and colour go only into the displayed text. Added to Descricao, they would be
        // stored with the line and added again at the next load.
        l.DescricaoExibida = l.Descricao + (l.Grade > 0 ? SufixoDeTamanhoECor(q.Campo(12).ComoTexto(), q.Campo(13).ComoTexto()) : QString());
        r.push_back(l);
    }
    return r;
}

// Codigo stays 0, so GravarLinha will insert the line. The description is empty, so ConferirLinha
// refuses it until a product or text is given.
TLinhaOrcamento LinhaNova() {
    TLinhaOrcamento l;
    l.Qtd = Decimal(1, 0);
    l.Preco = Decimal(0, 2);
    return l;
}

// Turned to upper case, filtered and only then cut, so refused characters do not use up the 100
// places: "par<afuso_3" becomes "PARAFUSO3". Spaces are kept.
QString LetrasDaBusca(const QString& digitado) {
    static const QString recusados = QStringLiteral("\"',<>\\^_`|~");
    QString r;
    for (const QChar ch : digitado.toUpper())
        if (ch.isPrint() && !recusados.contains(ch)) r += ch;
    return r.left(100);
}

std::vector<TProdutoDaBusca> ProdutosDaBusca(TDados& d, const QString& letras, bool porParte, int limite) {
    const QString t = letras.trimmed();
    const bool soDigitos = !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c >= '0' && c <= '9'; });
    bool ok = false;
    const int codigo = soDigitos ? t.toInt(&ok) : 0;
    // A number too large for an int, such as 99999999999, finds nothing; it is not searched as
    // part of a description.
    if (soDigitos && !ok) return {};
    const QString filtro = soDigitos ? QStringLiteral(" and CODIGO = :T")
                           : t.isEmpty() ? QString()
                           : porParte    ? QStringLiteral(" and DESCRICAO containing :T")
                                         : QStringLiteral(" and DESCRICAO starting with :T");
    // A limit below 1 is raised to 1. The typed letters go in as a parameter and only the fixed
    // filter text is joined to the statement.
    TConsulta q(d.Conexao, QStringLiteral("select first %1 CODIGO, DESCRICAO, UNIDADE, LOCALIZACAO, coalesce(QTD_ATUAL, 0), "
                                          "coalesce(PR_VENDA, 0) from PRODUTO where ATIVO = 'S'")
                               .arg(std::max(1, limite)) +
                               filtro + QStringLiteral(" order by DESCRICAO"));
    // With blank letters the filter is empty and has no :T, so nothing is bound and the first
    // active products by description are listed.
    if (soDigitos) q.Param(QStringLiteral("T")).ComoInteiro(codigo);
    else if (!t.isEmpty()) q.Param(QStringLiteral("T")).ComoTexto(t);
    q.Abrir();
    std::vector<TProdutoDaBusca> r;
    for (; !q.Eof(); q.Proximo())
        r.push_back({q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto().trimmed(), q.Campo(2).ComoTexto().trimmed(),
                     q.Campo(3).ComoTexto().trimmed(), q.Campo(4).ComoDecimal(), q.Campo(5).ComoDecimal()});
    return r;
}

// The product is checked before the line is touched, so an unknown or inactive code leaves the
// caller's line as it was.
void TrocarProduto(TDados& d, int orcamento, TLinhaOrcamento& l, int produto) {
    TConsulta p(d.Conexao, QStringLiteral("select DESCRICAO from PRODUTO where CODIGO = :P and ATIVO = 'S'"));
    p.Param(QStringLiteral("P")).ComoInteiro(produto);
    p.Abrir();
    if (produto <= 0 || p.Vazia()) throw Excecao(QString::fromUtf8("Produto não encontrado!"));
    l.Produto = produto;
    l.Descricao = p.Campo(0).ComoTexto().trimmed();
    // The grade rows belong to the product the line had.
    l.Grade = 0;
    // Priced for the customer stored on the quote and for the quantity already on the line, since
    // the wholesale price depends on quantity.
    l.Preco = PrecoDoItem(d, LerOrcamento(d, orcamento).Cliente, produto, 0, l.Qtd);
    GravarLinha(d, orcamento, l);
}

std::vector<std::pair<int, QString>> GradesDoProduto(TDados& d, int produto) {
    TConsulta q(d.Conexao, QStringLiteral("select CODIGO, DESCRICAO from PRODUTO_GRADE where FK_PRODUTO = :P order by DESCRICAO"));
    q.Param(QStringLiteral("P")).ComoInteiro(produto);
    q.Abrir();
    std::vector<std::pair<int, QString>> r;
    for (; !q.Eof(); q.Proximo()) r.emplace_back(q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto().trimmed());
    return r;
}

// Choosing 0 removes the grade but keeps the price the line has, even one that came from the
// former grade.
void TrocarGrade(TDados& d, int orcamento, TLinhaOrcamento& l, int grade) {
    if (grade > 0) {
        const auto grades = GradesDoProduto(d, l.Produto);
        // Checked against the line's current product, so the line's product and grade cannot
        // disagree in the stored row.
        if (std::none_of(grades.begin(), grades.end(), [grade](const auto& g) { return g.first == grade; }))
            throw Excecao(QString::fromUtf8("Esta grade não é do produto da linha."));
        const Decimal preco = PrecoDoItem(d, LerOrcamento(d, orcamento).Cliente, l.Produto, grade, l.Qtd);
        if (preco > Decimal()) l.Preco = preco;
    }
    l.Grade = std::max(0, grade);
    GravarLinha(d, orcamento, l);
}

// Zero is accepted for both price and quantity, and the upper limits themselves pass: 999999 for
// the price, 99999 for the quantity.
QString ConferirLinha(const TLinhaOrcamento& l) {
    if (l.Preco < Decimal()) return QStringLiteral("Valor Inválido!");
    if (l.Preco > Decimal(999999, 0)) return QStringLiteral("Valor maior que o permitido!");
    if (l.Qtd < Decimal()) return QStringLiteral("Quantidade Inválida!");
    if (l.Qtd > Decimal(99999, 0)) return QStringLiteral("Quantidade maior que o permitido!");
    if (l.Descricao.trimmed().isEmpty()) return QStringLiteral("Informe a Descrição do Produto");
    return {};
}

// Works on the caller's line: afterwards Qtd and Preco hold the scaled values, Total is recomputed
// and a new line has its Codigo and Item. A Total set by the caller is overwritten.
void GravarLinha(TDados& d, int orcamento, TLinhaOrcamento& l) {
    const QString recusa = ConferirLinha(l);
    if (!recusa.isEmpty()) throw Excecao(recusa);
    // Both factors get their stored scale before the multiplication, so TOTAL agrees with the QTD
    // and PRECO in the row: 1.250 at 9.99 is 12.4875, stored as 12.49.
    l.Qtd = l.Qtd.ComEscala(3);
    l.Preco = l.Preco.ComEscala(2);
    l.Total = (l.Preco * l.Qtd).Arredondado(2);
    d.GravarAtomico(QStringLiteral("linha do orcamento %1").arg(orcamento), [&] {
        TravarParaAlterar(d, orcamento);
        if (l.Codigo == 0) {
            InserirLinha(d, orcamento, l);
        } else {
            // The quote is part of the condition, so a code belonging to another quote changes
            // nothing. ITEM and the line's DESCONTO are left as they are.
            TConsulta u(d.Conexao, QStringLiteral(
                "update ORCAMENTO_ITEM set FK_PRODUTO = :P, DESCRICAO = :D, QTD = :Q, PRECO = :PRECO, TOTAL = :T, "
                "FK_GRADE = :G where CODIGO = :C and FK_ORCAMENTO = :O"));
            u.Param(QStringLiteral("P")).ComoInteiro(l.Produto);
            u.Param(QStringLiteral("D")).ComoTexto(l.Descricao.left(100));
            u.Param(QStringLiteral("Q")).ComoDecimal(l.Qtd);
            u.Param(QStringLiteral("PRECO")).ComoDecimal(l.Preco);
            u.Param(QStringLiteral("T")).ComoDecimal(l.Total);
            u.Param(QStringLiteral("G")) = l.Grade > 0 ? QVariant(l.Grade) : QVariant();
            u.Param(QStringLiteral("C")).ComoInteiro(l.Codigo);
            u.Param(QStringLiteral("O")).ComoInteiro(orcamento);
            u.Executar();
        }
        // After the line and inside the same write: the sum must include the new value, and a
        // failure must undo both together.
        TotaisNaGravacao(d, orcamento);
    });
}

// The remaining lines keep their ITEM, so deleting the second of three leaves 1 and 3. The
// discount shares stay as they were until the next RatearDesconto.
void ExcluirLinha(TDados& d, int orcamento, int linha) {
    d.GravarAtomico(QStringLiteral("linha excluida do orcamento %1").arg(orcamento), [&] {
        TravarParaAlterar(d, orcamento);
        TConsulta x(d.Conexao, QStringLiteral("delete from ORCAMENTO_ITEM where CODIGO = :C and FK_ORCAMENTO = :O"));
        x.Param(QStringLiteral("C")).ComoInteiro(linha);
        x.Param(QStringLiteral("O")).ComoInteiro(orcamento);
        x.Executar();
        TotaisNaGravacao(d, orcamento);
    });
}

// A package code is tried before a barcode, so a text that matches both becomes the package. Each
// call adds a new line, even when the product is already on the quote.
int LancarItemPorCodigo(TDados& d, int orcamento, const QString& campo) {
    const TTextoLancamento t = LerTextoLancamento(campo.toUpper().left(40));
    const TOrcamento o = LerOrcamento(d, orcamento);
    TLinhaOrcamento l;
    TEmbalagemAchada emb;
    const bool achouEmbalagem = BuscarEmbalagem(d, t.Termo, emb);
    if (achouEmbalagem) {
        l.Produto = emb.Produto;
        // The line counts units, not packages: "2*CX12" on a package of 12 gives a quantity of 24.
        l.Qtd = t.Quantidade * emb.Quantidade;
        LogInfo(kArea, QStringLiteral("item pelo codigo da embalagem"),
                QStringLiteral("orcamento %1 | auxiliar %2 | produto %3 | %4 x %5")
                    .arg(orcamento)
                    .arg(emb.Auxiliar)
                    .arg(emb.Produto)
                    .arg(Num3(t.Quantidade), Num3(emb.Quantidade)));
    } else {
        TConsulta q(d.Conexao, QStringLiteral("select first 1 CODIGO from PRODUTO where CODBARRA = :B order by CODIGO"));
        q.Param(QStringLiteral("B")).ComoTexto(t.Termo.left(14));
        q.Abrir();
        // An empty term is refused whatever the query found, since it could match a product whose
        // barcode is empty.
        if (t.Termo.isEmpty() || q.Vazia()) throw Excecao(QStringLiteral("Produto não encontrado!"));
        l.Produto = q.Campo(0).ComoInteiro();
        l.Qtd = t.Quantidade;
    }
    l.Descricao = DescricaoDoProduto(d, l.Produto);
    // The package's unit price wins when there is one, ahead of any customer or promotion price:
    // 12 units at 30.00 give 2.50 each. Otherwise the price is looked up for the full number of
    // units, so 2 packages of 12 count as 24 towards wholesale.
    l.Preco = achouEmbalagem && emb.PrecoUnitario() > Decimal() ? emb.PrecoUnitario()
                                                                 : PrecoDoItem(d, o.Cliente, l.Produto, 0, l.Qtd);
    // ConferirLinha refuses an empty description, so a product without one is entered under its
    // code, such as "PRODUTO 57".
    if (l.Descricao.isEmpty()) l.Descricao = QStringLiteral("PRODUTO %1").arg(l.Produto);
    GravarLinha(d, orcamento, l);
    return l.Codigo;
}

// Opens its own write around the shared update; code already inside a write calls TotaisNaGravacao
// directly.
void CalculaTotais(TDados& d, int orcamento) {
    d.GravarAtomico(QStringLiteral("totais do orcamento %1").arg(orcamento), [&] { TotaisNaGravacao(d, orcamento); });
}

void RatearDesconto(TDados& d, int orcamento) {
    d.GravarAtomico(QStringLiteral("rateio do desconto do orcamento %1").arg(orcamento), [&] {
        TravarParaAlterar(d, orcamento);
        // The totals are refreshed first because the shares are divided by SUBTOTAL: a stale value
        // would make them add up to something other than the discount.
        TotaisNaGravacao(d, orcamento);
        TConsulta h(d.Conexao, QStringLiteral("select coalesce(SUBTOTAL, 0), coalesce(DESCONTO, 0) from ORCAMENTO where "
                                              "CODIGO = :O with lock"));
        h.Param(QStringLiteral("O")).ComoInteiro(orcamento);
        h.Abrir();
        if (h.Vazia()) return;
        const Decimal subtotal = h.Campo(0).ComoDecimal();
        const Decimal desconto = h.Campo(1).ComoDecimal();
        std::vector<TLinhaOrcamento> linhas = LinhasDoOrcamento(d, orcamento);
        if (linhas.empty()) return;
        Decimal soma;
        // Points into the vector, so the vector must not grow or be reordered until the remainder
        // has been added.
        TLinhaOrcamento* maior = &linhas.front();
        for (TLinhaOrcamento& l : linhas) {
            // Lines of no value share nothing: 0 each, never a division by zero.
            l.Desconto = subtotal.EhZero() ? Decimal(0, 2) : (desconto * l.Total).Dividido(subtotal, 2);
            soma += l.Desconto;
            // A strict comparison, so among equal lines the first in ITEM order takes the
            // remainder.
            if (l.Total > maior->Total) maior = &l;
        }
        // Rounding each share can miss the discount by some cents. Three lines of 10.00 with a
        // discount of 10.00 get 3.33 each, 9.99 in all, and the missing 0.01 makes the first one
        // 3.34. With SUBTOTAL 0 there is no remainder, otherwise the whole discount would land on
        // one line.
        const Decimal resto = subtotal.EhZero() ? Decimal() : (desconto - soma).Arredondado(2);
        if (!resto.EhZero()) maior->Desconto += resto;
        // One statement serves all lines; only its two parameters change on each turn.
        TConsulta u(d.Conexao, QStringLiteral("update ORCAMENTO_ITEM set DESCONTO = :D where CODIGO = :C"));
        for (const TLinhaOrcamento& l : linhas) {
            u.Param(QStringLiteral("D")).ComoDecimal(l.Desconto);
            u.Param(QStringLiteral("C")).ComoInteiro(l.Codigo);
            u.Executar();
        }
    });
}

// A name typed freely is enough: the customer code may be 0. The values come from the header
// passed in, not from the stored row.
QString ConferirGravacao(const TOrcamento& o) {
    if (o.Vendedor <= 0) return QStringLiteral("Informe o Vendedor!");
    if (o.NomeCliente.trimmed().isEmpty()) return QStringLiteral("Informe o Cliente!");
    return {};
}

// The lines are counted in the database, so a line typed but not yet stored does not count.
QString ConferirFinalizacao(TDados& d, const TOrcamento& o) {
    if (QuantasLinhas(d, o.Codigo) == 0) return QStringLiteral("Informe os Itens do Orçamento!");
    return ConferirGravacao(o);
}

// The header is not written here. Store it with GravarCabecalho first, because the spread uses the
// DESCONTO found in the row.
void Salvar(TDados& d, int orcamento) { RatearDesconto(d, orcamento); }

// The test for 'A' is part of the update, so when two computers finalise the same quote only one
// changes the row; the other affects no rows and raises.
void Finalizar(TDados& d, int orcamento) {
    d.GravarAtomico(QStringLiteral("orcamento %1 finalizado").arg(orcamento), [&] {
        TConsulta u(d.Conexao, QStringLiteral("update ORCAMENTO set SITUACAO = 'F' where CODIGO = :O and SITUACAO = 'A'"));
        u.Param(QStringLiteral("O")).ComoInteiro(orcamento);
        u.Executar();
        if (u.RegistrosAfetados() == 0)
            throw Excecao(QStringLiteral("O orçamento não está mais em aberto: outra estação o alterou."));
    });
    // Runs as a separate step once the quote is 'F'.
    RatearDesconto(d, orcamento);
    LogInfo(kArea, QStringLiteral("orcamento finalizado"), QStringLiteral("orcamento %1").arg(orcamento));
}

// The count avoids a write for a quote that has lines. The delete repeats the test and also asks
// for 'A', because another computer may add a line or finalise the quote between the two steps;
// then nothing is deleted and the result is false.
bool Fechar(TDados& d, int orcamento, bool somenteLeitura) {
    if (somenteLeitura || orcamento <= 0 || QuantasLinhas(d, orcamento) > 0) return false;
    bool apagou = false;
    d.GravarAtomico(QStringLiteral("orcamento vazio %1 descartado").arg(orcamento), [&] {
        TConsulta x(d.Conexao, QStringLiteral("delete from ORCAMENTO where CODIGO = :O and SITUACAO = 'A' and not exists "
                                              "(select 1 from ORCAMENTO_ITEM where FK_ORCAMENTO = :O)"));
        x.Param(QStringLiteral("O")).ComoInteiro(orcamento);
        x.Executar();
        apagou = x.RegistrosAfetados() > 0;
    });
    return apagou;
}

// Expects the bare letter, as LerOrcamento gives it after trimming; a padded or unknown value
// shows as "-".
QString NomeDaSituacao(const QString& s) {
    if (s == QLatin1String("A")) return QStringLiteral("ABERTO");
    if (s == QLatin1String("F")) return QStringLiteral("FECHADO");
    if (s == QLatin1String("C")) return QStringLiteral("CANCELADO");
    if (s == QLatin1String("I")) return QStringLiteral("IMPORTADO");
    return QStringLiteral("-");
}

// Knows the same four letters as NomeDaSituacao, so a new situation needs a case in both;
// otherwise it gets the last colour, shared by all unknown letters.
unsigned CorDaSituacao(const QString& s) {
    if (s == QLatin1String("A")) return 0x0D6EFD;
    if (s == QLatin1String("F")) return 0x198754;
    if (s == QLatin1String("C")) return 0xDC3545;
    if (s == QLatin1String("I")) return 0x9553DB;
    return 0x6C757D;
}
}  // namespace Orcamento
