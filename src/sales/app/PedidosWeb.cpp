#include "sales/app/PedidosWeb.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/ConexaoMySQL.h"
#include "platform/db/Consulta.h"
#include "sales/app/DadosWeb.h"

namespace AppForcaVendas {
namespace {
QString S(const char* t) { return QString::fromUtf8(t); }

QString SoDigitos(const QString& t) {
    QString r;
    for (const QChar c : t)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) r += c;
    return r;
}

// Money of the app: at most 999.999.999,99 and never negative.
Decimal Valor(const TResultadoMySQL& r, size_t linha, const char* coluna, const QString& dono) {
    if (r.Nulo(linha, S(coluna))) return Decimal();
    const std::optional<Decimal> v = Decimal::Ler(r.Texto(linha, S(coluna)));
    if (!v) throw Excecao(QStringLiteral("%1: %2 não é um número.").arg(dono, S(coluna)));
    if (*v < Decimal()) throw Excecao(QStringLiteral("%1: %2 negativo.").arg(dono, S(coluna)));
    if (*v > Decimal(99999999999LL, 2)) throw Excecao(QStringLiteral("%1: %2 acima do limite.").arg(dono, S(coluna)));
    return v->Arredondado(2);
}

int Inteiro(const TResultadoMySQL& r, size_t linha, const char* coluna, const QString& dono, bool* nulo = nullptr) {
    if (nulo) *nulo = r.Nulo(linha, S(coluna));
    if (r.Nulo(linha, S(coluna))) return 0;
    bool ok = false;
    const int v = r.Texto(linha, S(coluna)).toInt(&ok);
    if (!ok) throw Excecao(QStringLiteral("%1: %2 não é um número inteiro.").arg(dono, S(coluna)));
    return v;
}

// ---------------------------------------------------------------- customers

struct TClienteApp {
    int Codigo = 0;
    QString Tipo, Documento, IE, Razao, Fantasia, Endereco, Municipio, Bairro, UF, CEP, Celular;
    int CodMun = 0;
};

// The app customer's row, refused (Excecao) when it does not fit PESSOA.
TClienteApp LerCliente(const TResultadoMySQL& r, int codigo) {
    const QString dono = QStringLiteral("Cliente %1 do aplicativo").arg(codigo);
    TClienteApp c;
    c.Codigo = codigo;
    struct TTexto {
        const char* coluna;
        int tamanho;
        QString TClienteApp::*alvo;
    };
    static const TTexto textos[] = {{"tipo", 10, &TClienteApp::Tipo},         {"ie", 20, &TClienteApp::IE},
                                    {"razao", 100, &TClienteApp::Razao},       {"fantasia", 50, &TClienteApp::Fantasia},
                                    {"endereco", 50, &TClienteApp::Endereco},  {"municipio", 35, &TClienteApp::Municipio},
                                    {"bairro", 35, &TClienteApp::Bairro},      {"uf", 2, &TClienteApp::UF},
                                    {"cep", 8, &TClienteApp::CEP},             {"celular1", 14, &TClienteApp::Celular}};
    for (const TTexto& t : textos) {
        const QString v = r.Texto(0, S(t.coluna)).trimmed();
        if (v.size() > t.tamanho)
            throw Excecao(QStringLiteral("%1: %2 com mais de %3 caracteres.").arg(dono, S(t.coluna)).arg(t.tamanho));
        c.*(t.alvo) = v;
    }
    const QString documento = r.Texto(0, QStringLiteral("cnpj")).trimmed();
    const QString digitos = SoDigitos(documento);
    if (digitos != documento || (!digitos.isEmpty() && digitos.size() != 11 && digitos.size() != 14))
        throw Excecao(QStringLiteral("%1: CPF/CNPJ inválido (%2).").arg(dono, documento.left(20)));
    c.Documento = FormatarDocumento(documento);
    c.CodMun = Inteiro(r, 0, "codmun", dono);
    return c;
}

// The PESSOA already made for this app customer by an earlier pull whose link
// never reached the app, or 0.
int PessoaDoApp(TDados& d, int codigoWeb) {
    TConsulta q(d.Conexao, QStringLiteral("select first 1 CODIGO from PESSOA where CODIGO_WEB = :W order by CODIGO"));
    q.Param(QStringLiteral("W")).ComoInteiro(codigoWeb);
    q.Abrir();
    return q.Vazia() ? 0 : q.Campo(0).ComoInteiro();
}

int InserirPessoa(TDados& d, const TClienteApp& c) {
    const int codigo = static_cast<int>(d.ProximoCodigoGerador(S("PESSOA"), S("CODIGO"), S("GEN_PESSOA_ID")));
    TConsulta i(d.Conexao, QStringLiteral(
        "insert into PESSOA (CODIGO_WEB, EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, MUNICIPIO, "
        "BAIRRO, UF, CODMUN, CEP, DT_CADASTRO, CELULAR1, DIA_PGTO, LIMITE, SALARIO, FATURA, CHEQUE, CCF, SPC, ISENTO, "
        "FORN, FUN, CLI, FAB, TRAN, ADM, ATIVO, ATENDENTE, TECNICO) values (:W, :E, :C, :TIPO, :CNPJ, :IE, :RAZAO, "
        ":FANTASIA, :ENDERECO, 'SN', :MUNICIPIO, :BAIRRO, :UF, :CODMUN, :CEP, :HOJE, :CELULAR, 0, 0, 0, 'N', 'N', 'N', "
        "'N', '2', 'N', 'N', 'S', 'N', 'N', 'N', 'S', 'N', 'N')"));
    i.Param(S("W")).ComoInteiro(c.Codigo);
    i.Param(S("E")).ComoInteiro(kEmpresaDoApp);
    i.Param(S("C")).ComoInteiro(codigo);
    i.Param(S("TIPO")).ComoTexto(c.Tipo);
    i.Param(S("CNPJ")).ComoTexto(c.Documento);
    i.Param(S("IE")).ComoTexto(c.IE);
    i.Param(S("RAZAO")).ComoTexto(c.Razao);
    i.Param(S("FANTASIA")).ComoTexto(c.Fantasia);
    i.Param(S("ENDERECO")).ComoTexto(c.Endereco);
    i.Param(S("MUNICIPIO")).ComoTexto(c.Municipio);
    i.Param(S("BAIRRO")).ComoTexto(c.Bairro);
    i.Param(S("UF")).ComoTexto(c.UF);
    i.Param(S("CODMUN")).ComoInteiro(c.CodMun);
    i.Param(S("CEP")).ComoTexto(c.CEP);
    i.Param(S("HOJE")).ComoData(Relogio::Agora().date());
    i.Param(S("CELULAR")).ComoTexto(c.Celular);
    i.Executar();
    return codigo;
}

// One app customer: claimed, written, committed, then linked on the app.
bool BaixarCliente(TDados& d, TConexaoMySQL& app, int codigoWeb, TResultadoBaixa& r) {
    app.Iniciar();
    try {
        const TResultadoMySQL c = app.Consultar(
            S("select codigo, tipo, cnpj, ie, razao, fantasia, endereco, codmun, municipio, bairro, uf, cep, celular1, "
              "codigolocal from pessoa where codigo = ? for update"),
            {codigoWeb});
        // Another computer linked it after the list was read.
        if (c.Vazio() || c.Texto(0, S("codigolocal")).toInt() != 0) {
            app.Desfazer();
            return false;
        }
        const TClienteApp cliente = LerCliente(c, codigoWeb);
        int pessoa = 0;
        d.GravarAtomico(QStringLiteral("cliente %1 do app").arg(codigoWeb), [&] {
            pessoa = PessoaDoApp(d, codigoWeb);
            if (pessoa == 0) pessoa = InserirPessoa(d, cliente);
        });
        try {
            app.Executar(S("update pessoa set codigolocal = ? where codigo = ?"), {pessoa, codigoWeb});
            app.Confirmar();
        } catch (const std::exception& e) {
            // The next pull finds the person by CODIGO_WEB and links it then.
            app.Desfazer();
            LogAviso(kArea, S("cliente do app sem vinculo"), QStringLiteral("%1 -> %2 | %3").arg(codigoWeb).arg(pessoa).arg(MensagemDaExcecao(e)));
        }
        LogInfo(kArea, S("cliente do app baixado"), QStringLiteral("%1 -> pessoa %2").arg(codigoWeb).arg(pessoa));
        ++r.Clientes;
        return true;
    } catch (const std::exception& e) {
        app.Desfazer();
        r.Recusados << MensagemDaExcecao(e);
        LogAviso(kArea, S("cliente do app recusado"), QStringLiteral("%1 | %2").arg(codigoWeb).arg(MensagemDaExcecao(e)));
        return false;
    }
}

// ---------------------------------------------------------------- orders

struct TItemApp {
    int Produto = 0;
    Decimal Qtd, Preco, Total;
};

struct TPedidoLido {
    int Codigo = 0, CodigoLocal = 0, Vendedor = 0;
    bool SemVendedor = true;
    QDate Data;
    QString FormaPagamento, Documento;
    Decimal Subtotal, Desconto, Total;
    std::vector<TItemApp> Itens;
};

bool ProdutoExiste(TDados& d, int produto) {
    TConsulta q(d.Conexao, QStringLiteral("select 1 from PRODUTO where CODIGO = :P"));
    q.Param(S("P")).ComoInteiro(produto);
    q.Abrir();
    return !q.Vazia();
}

// The order as read from the app, refused (Excecao) when it cannot become a quote.
TPedidoLido LerPedido(TDados& d, const TResultadoMySQL& o, const TResultadoMySQL& cliente, const TResultadoMySQL& itens) {
    TPedidoLido p;
    p.Codigo = o.Texto(0, S("codigo")).toInt();
    const QString dono = QStringLiteral("Pedido %1 do aplicativo").arg(p.Codigo);
    p.CodigoLocal = Inteiro(o, 0, "codigolocal", dono);
    bool semVendedor = true;
    p.Vendedor = Inteiro(o, 0, "fk_vendedor", dono, &semVendedor);
    p.SemVendedor = semVendedor;
    p.Data = QDate::fromString(o.Texto(0, S("data")), Qt::ISODate);
    if (!p.Data.isValid() || p.Data.year() < 1900 || p.Data.year() > 2099)
        throw Excecao(QStringLiteral("%1: data inválida (%2).").arg(dono, o.Texto(0, S("data")).left(20)));
    p.FormaPagamento = o.Texto(0, S("forma_pagamento")).trimmed();
    if (p.FormaPagamento.size() > 60) throw Excecao(QStringLiteral("%1: forma de pagamento com mais de 60 caracteres.").arg(dono));
    p.Subtotal = Valor(o, 0, "subtotal", dono);
    p.Desconto = Valor(o, 0, "desconto", dono);
    p.Total = Valor(o, 0, "total", dono);
    p.Documento = FormatarDocumento(cliente.Vazio() ? QString() : cliente.Texto(0, S("cnpj")).trimmed());
    for (size_t i = 0; i < itens.linhas.size(); ++i) {
        const QString linha = QStringLiteral("%1, item %2").arg(dono).arg(i + 1);
        TItemApp it;
        bool semProduto = true;
        it.Produto = Inteiro(itens, i, "fk_produto", linha, &semProduto);
        if (semProduto || !ProdutoExiste(d, it.Produto))
            throw Excecao(QStringLiteral("%1: o produto %2 não existe no cadastro.").arg(linha).arg(it.Produto));
        if (itens.Nulo(i, S("qtd"))) throw Excecao(QStringLiteral("%1: sem quantidade.").arg(linha));
        const std::optional<Decimal> q = Decimal::Ler(itens.Texto(i, S("qtd")));
        if (!q || *q <= Decimal() || *q > Decimal(9999999999LL, 3))
            throw Excecao(QStringLiteral("%1: quantidade inválida (%2).").arg(linha, itens.Texto(i, S("qtd")).left(20)));
        it.Qtd = q->Arredondado(3);
        it.Preco = Valor(itens, i, "preco", linha);
        it.Total = Valor(itens, i, "total", linha);
        p.Itens.push_back(it);
    }
    return p;
}

// The quote this order already went into: the one its codigolocal names, or
// the one a pull cut short after its commit left with the order's code.
int OrcamentoDoPedido(TDados& d, const TPedidoLido& p) {
    if (p.CodigoLocal > 0) {
        TConsulta q(d.Conexao, QStringLiteral("select CODIGO from ORCAMENTO where CODIGO = :C"));
        q.Param(S("C")).ComoInteiro(p.CodigoLocal);
        q.Abrir();
        if (!q.Vazia()) return p.CodigoLocal;
    }
    TConsulta q(d.Conexao, QStringLiteral("select first 1 CODIGO from ORCAMENTO where CODIGO_WEB = :W and FKEMPRESA = :E "
                                          "order by CODIGO"));
    q.Param(S("W")).ComoInteiro(p.Codigo);
    q.Param(S("E")).ComoInteiro(kEmpresaDoApp);
    q.Abrir();
    return q.Vazia() ? 0 : q.Campo(0).ComoInteiro();
}

// CLIENTE, FK_CLIENTE and the address of the quote: the back office's person
// with the order customer's document, or the final consumer.
void DefinirCliente(TDados& d, const TPedidoLido& p, TConsulta& o) {
    for (const char* c : {"CLIENTE", "FK_CLIENTE", "ENDERECO", "NUMERO", "CIDADE", "BAIRRO", "UF", "CEP"}) o.Param(S(c)).Nulo();
    if (p.Documento == QLatin1String("00000000000") || p.Documento == QLatin1String("00000000000000")) {
        o.Param(S("CLIENTE")).ComoTexto(S("CONSUMIDOR FINAL"));
        o.Param(S("FK_CLIENTE")).ComoInteiro(1);
        return;
    }
    TConsulta q(d.Conexao, QStringLiteral("select first 1 CODIGO, RAZAO, ENDERECO, NUMERO, MUNICIPIO, BAIRRO, UF, CEP "
                                          "from PESSOA where CNPJ = :D order by CODIGO"));
    q.Param(S("D")).ComoTexto(p.Documento);
    q.Abrir();
    if (q.Vazia()) return;
    o.Param(S("CLIENTE")).ComoTexto(q.Campo(S("RAZAO")).ComoTexto().left(50));
    o.Param(S("FK_CLIENTE")).ComoInteiro(q.Campo(S("CODIGO")).ComoInteiro());
    o.Param(S("ENDERECO")).ComoTexto(q.Campo(S("ENDERECO")).ComoTexto().left(50));
    o.Param(S("NUMERO")).ComoTexto(q.Campo(S("NUMERO")).ComoTexto().left(10));
    o.Param(S("CIDADE")).ComoTexto(q.Campo(S("MUNICIPIO")).ComoTexto().left(35));
    o.Param(S("BAIRRO")).ComoTexto(q.Campo(S("BAIRRO")).ComoTexto().left(35));
    o.Param(S("UF")).ComoTexto(q.Campo(S("UF")).ComoTexto().left(2));
    o.Param(S("CEP")).ComoTexto(q.Campo(S("CEP")).ComoTexto().left(8));
}

// The quote and its lines, inside the caller's write; its code.
int GravarOrcamento(TDados& d, const TPedidoLido& p) {
    int codigo = OrcamentoDoPedido(d, p);
    const bool novo = codigo == 0;
    if (novo) codigo = static_cast<int>(d.ProximoCodigoGerador(S("ORCAMENTO"), S("CODIGO"), S("GEN_ORCAMENTO_ID")));
    TConsulta o(d.Conexao, novo ? QStringLiteral(
        "insert into ORCAMENTO (CODIGO, CODIGO_WEB, FKEMPRESA, CNPJ, CLIENTE, FK_CLIENTE, ENDERECO, NUMERO, CIDADE, "
        "BAIRRO, UF, CEP, FKVENDEDOR, FORMA_PAGAMENTO, SITUACAO, DATA, SUBTOTAL, DESCONTO, TOTAL) values (:C, :W, :E, "
        ":CNPJ, :CLIENTE, :FK_CLIENTE, :ENDERECO, :NUMERO, :CIDADE, :BAIRRO, :UF, :CEP, :V, :FPG, 'A', :DATA, :SUB, "
        ":DESC, :TOTAL)")
                                : QStringLiteral(
        "update ORCAMENTO set CODIGO_WEB = :W, FKEMPRESA = :E, CNPJ = :CNPJ, CLIENTE = :CLIENTE, FK_CLIENTE = "
        ":FK_CLIENTE, ENDERECO = :ENDERECO, NUMERO = :NUMERO, CIDADE = :CIDADE, BAIRRO = :BAIRRO, UF = :UF, CEP = :CEP, "
        "FKVENDEDOR = :V, FORMA_PAGAMENTO = :FPG, SITUACAO = 'A', DATA = :DATA, SUBTOTAL = :SUB, DESCONTO = :DESC, "
        "TOTAL = :TOTAL where CODIGO = :C"));
    o.Param(S("C")).ComoInteiro(codigo);
    o.Param(S("W")).ComoInteiro(p.Codigo);
    o.Param(S("E")).ComoInteiro(kEmpresaDoApp);
    o.Param(S("CNPJ")).ComoTexto(p.Documento);
    DefinirCliente(d, p, o);
    if (p.SemVendedor) o.Param(S("V")).Nulo();
    else o.Param(S("V")).ComoInteiro(p.Vendedor);
    o.Param(S("FPG")).ComoTexto(p.FormaPagamento);
    o.Param(S("DATA")).ComoData(p.Data);
    o.Param(S("SUB")).ComoDecimal(p.Subtotal);
    o.Param(S("DESC")).ComoDecimal(p.Desconto);
    o.Param(S("TOTAL")).ComoDecimal(p.Total);
    o.Executar();
    TConsulta apagar(d.Conexao, QStringLiteral("delete from ORCAMENTO_ITEM where FK_ORCAMENTO = :O"));
    apagar.Param(S("O")).ComoInteiro(codigo);
    apagar.Executar();
    int numero = 0;
    for (const TItemApp& it : p.Itens) {
        TConsulta i(d.Conexao, QStringLiteral("insert into ORCAMENTO_ITEM (CODIGO, FK_PRODUTO, FK_ORCAMENTO, QTD, PRECO, "
                                              "TOTAL, ITEM) values (:C, :P, :O, :Q, :PRECO, :T, :ITEM)"));
        i.Param(S("C")).ComoInteiro(d.ProximoCodigoGerador(S("ORCAMENTO_ITEM"), S("CODIGO"), S("GEN_ORCAMENTO_ITEM_ID")));
        i.Param(S("P")).ComoInteiro(it.Produto);
        i.Param(S("O")).ComoInteiro(codigo);
        i.Param(S("Q")).ComoDecimal(it.Qtd);
        i.Param(S("PRECO")).ComoDecimal(it.Preco);
        i.Param(S("T")).ComoDecimal(it.Total);
        i.Param(S("ITEM")).ComoInteiro(++numero);
        i.Executar();
    }
    return codigo;
}

// One app order: claimed, its quote committed, then linked and marked "B".
void BaixarPedido(TDados& d, TConexaoMySQL& app, int codigoWeb, TResultadoBaixa& r, const TAcompanhamentoBaixa& acompanhar) {
    app.Iniciar();
    try {
        const TResultadoMySQL o = app.Consultar(
            S("select codigo, data, fk_cliente, fk_vendedor, forma_pagamento, situacao, subtotal, desconto, total, "
              "codigolocal from orcamento where codigo = ? for update"),
            {codigoWeb});
        // Pulled by another computer after the list was read.
        if (o.Vazio() || o.Texto(0, S("situacao")) != QLatin1String("A")) {
            app.Desfazer();
            return;
        }
        if (acompanhar.PedidoIniciado) acompanhar.PedidoIniciado(codigoWeb);
        const TResultadoMySQL cliente = app.Consultar(S("select razao, cnpj, tipo from pessoa where codigo = ?"),
                                                      {o.Nulo(0, S("fk_cliente")) ? QVariant() : QVariant(o.Texto(0, S("fk_cliente")))});
        const TResultadoMySQL itens = app.Consultar(
            S("select i.codigo, i.fk_produto, i.qtd, i.preco, i.total, p.descricao from orcamento_item i left join produto p "
              "on p.codigo = i.fk_produto where i.fk_orcamento = ? order by i.codigo"),
            {codigoWeb});
        const TPedidoLido p = LerPedido(d, o, cliente, itens);
        int orcamento = 0;
        d.GravarAtomico(QStringLiteral("pedido %1 do app").arg(codigoWeb), [&] { orcamento = GravarOrcamento(d, p); });
        if (acompanhar.PedidoGravado) acompanhar.PedidoGravado(codigoWeb, orcamento);
        app.Executar(S("update orcamento set codigolocal = ?, situacao = 'B' where codigo = ?"), {orcamento, codigoWeb});
        app.Confirmar();
        LogInfo(kArea, S("pedido do app baixado"), QStringLiteral("%1 -> orcamento %2 | %3 item(ns)").arg(codigoWeb).arg(orcamento).arg(p.Itens.size()));
        ++r.Pedidos;
    } catch (const std::exception& e) {
        app.Desfazer();
        LogErro(kArea, S("pedido do app nao baixado"), QStringLiteral("%1 | %2").arg(codigoWeb).arg(MensagemDaExcecao(e)));
        throw;
    }
}

std::vector<int> Codigos(const TResultadoMySQL& r) {
    std::vector<int> c;
    for (size_t i = 0; i < r.linhas.size(); ++i) c.push_back(r.Texto(i, S("codigo")).toInt());
    return c;
}
}  // namespace

QString FormatarDocumento(const QString& texto) {
    if (texto.trimmed().isEmpty()) return S("00000000000000");
    int digitos = 0;
    for (const QChar c : texto)
        if (!c.isSpace() && !QStringLiteral("(),-./").contains(c)) ++digitos;
    if (digitos == 11)
        return texto.mid(0, 3) + u'.' + texto.mid(3, 3) + u'.' + texto.mid(6, 3) + u'-' + texto.mid(9, 2);
    return texto.mid(0, 2) + u'.' + texto.mid(2, 3) + u'.' + texto.mid(5, 3) + u'/' + texto.mid(8, 4) + u'-' + texto.mid(12, 2);
}

std::vector<TPedidoApp> PedidosAguardando(TConexaoMySQL& app) {
    const TResultadoMySQL r = app.Consultar(
        S("select o.codigo, o.data, o.total, p.razao, p.cnpj, p.tipo from orcamento o left join pessoa p on p.codigo = "
          "o.fk_cliente where o.situacao = 'A' order by o.data, o.codigo"));
    std::vector<TPedidoApp> lista;
    for (size_t i = 0; i < r.linhas.size(); ++i) {
        TPedidoApp p;
        p.Codigo = r.Texto(i, S("codigo")).toInt();
        p.Data = QDate::fromString(r.Texto(i, S("data")), Qt::ISODate);
        p.Cliente = r.Texto(i, S("razao"));
        p.Total = Decimal::Ler(r.Texto(i, S("total"))).value_or(Decimal());
        lista.push_back(p);
    }
    return lista;
}

void BaixarClientes(TDados& d, TConexaoMySQL& app, TResultadoBaixa& r) {
    const std::vector<int> novos = Codigos(
        app.Consultar(S("select codigo from pessoa where codigolocal is null or codigolocal = 0 order by razao, codigo")));
    for (const int c : novos) BaixarCliente(d, app, c, r);
}

void BaixarPedidos(TDados& d, TConexaoMySQL& app, TResultadoBaixa& r, const TAcompanhamentoBaixa& acompanhar) {
    const std::vector<int> aguardando =
        Codigos(app.Consultar(S("select codigo from orcamento where situacao = 'A' order by data, codigo")));
    for (const int c : aguardando) BaixarPedido(d, app, c, r, acompanhar);
}
}  // namespace AppForcaVendas
