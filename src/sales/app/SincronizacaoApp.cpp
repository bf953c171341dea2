/*
 * Copies back-office rows to the app's MySQL database, one kind at a time. Sincronizar takes a
 * named lock on the app's server, then walks a fixed table of steps; Etapa wraps each chosen step
 * in its own transaction, so a kind is committed whole or not at all. Inside a step LerDoBanco
 * loads the source rows into memory, the text and money helpers shape the values, and a lookup by
 * key decides what is written. Customers, products and sellers are updated or inserted, while
 * cities are only inserted.
 */
#include "sales/app/SincronizacaoApp.h"

#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/db/ConexaoMySQL.h"
#include "platform/db/Consulta.h"
#include "sales/app/DadosWeb.h"
#include "sales/app/PedidosWeb.h"

#include <QSet>

namespace AppForcaVendas {
namespace {
QString S(const char* t) { return QString::fromUtf8(t); }

// The back office's rows of one kind, read whole before the app is written.
std::vector<QVariantList> LerDoBanco(TDados& d, const QString& sql) {
    std::unique_ptr<TConsulta> q = d.ConsultaDoConfirmado(sql);
    q->Abrir();
    std::vector<QVariantList> linhas;
    for (; !q->Eof(); q->Proximo()) {
        QVariantList l;
        // Values are kept by column position, so a select list and the l[n] indexes that read it
        // must change together.
        for (int i = 0; i < q->NomesDosCampos().size(); ++i) l << q->Valor(i);
        linhas.push_back(l);
    }
    return linhas;
}

// Trims before cutting, so leading blanks do not use up the width.
QString Texto(const QVariant& v, int tamanho) { return TCampo::ComoTexto(v).trimmed().left(tamanho); }
// A null stays null in the app; a blank but non-null value becomes an empty text instead.
QVariant TextoOuNulo(const QVariant& v, int tamanho) {
    return TCampo::EhNulo(v) ? QVariant() : QVariant(Texto(v, tamanho));
}
// Sent as text with two decimals. Produtos also uses it for the stock quantity, so 1.234 in stock
// is rounded to 1.23.
QString Dinheiro(const QVariant& v) { return TCampo::ComoDecimal(v).Arredondado(2).ParaTexto(); }

// The app's row of `tabela` with `chave` = valor: its codigo, or nothing.
std::optional<QString> Achar(TConexaoMySQL& app, const QString& sql, const QVariant& valor) {
    // The statement needs exactly one placeholder and a column called codigo. Only the first row
    // counts, and no row is the caller's signal to insert.
    const TResultadoMySQL r = app.Consultar(sql, {valor});
    if (r.Vazio()) return std::nullopt;
    return r.Texto(0, S("codigo"));
}

// Customers are matched by document, not by number, because the app numbers its own. Writing
// codigolocal links the two rows, and it also takes the customer out of the set BaixarClientes
// pulls, which is those with codigolocal null or 0.
int Clientes(TDados& d, TConexaoMySQL& app) {
    const std::vector<QVariantList> linhas = LerDoBanco(d, QStringLiteral(
        "select CODIGO, TIPO, CNPJ, IE, FANTASIA, RAZAO, ENDERECO, NUMERO, CODMUN, MUNICIPIO, BAIRRO, UF, CEP, CELULAR1 "
        "from PESSOA where EMPRESA = %1 and CLI = 'S' and ATIVO = 'S' order by CODIGO").arg(kEmpresaDoApp));
    for (const QVariantList& l : linhas) {
        // The same stripped text is both searched and stored: "12.345.678/0001-90" becomes
        // "12345678000190". Searching with the punctuation would miss the row and insert the
        // customer again.
        const QString documento = SemPontuacao(TCampo::ComoTexto(l[2])).left(20);
        const QString celular = Texto(l[13], 14);
        // The sixteen values follow the column order shared by the update and the insert below.
        // QString() stands for complemento and "0" for isento, neither of which is read from
        // PESSOA; the last one is codigolocal.
        const QVariantList valores = {Texto(l[1], 10), documento, SemPontuacao(TCampo::ComoTexto(l[3])).left(20),
                                      Texto(l[4], 50), Texto(l[5], 50), Texto(l[6], 50), QString(), Texto(l[7], 10),
                                      TCampo::ComoInt64(l[8]), Texto(l[9], 35), Texto(l[10], 35), Texto(l[11], 2),
                                      Texto(l[12], 8), celular.isEmpty() ? S("0000000000") : celular, S("0"),
                                      TCampo::ComoInt64(l[0])};
        const std::optional<QString> codigo =
            Achar(app, S("select codigo from pessoa where cnpj = ? order by codigo limit 1"), documento);
        if (codigo) {
            // The update needs a seventeenth value, the app's own codigo for its where clause, so
            // it works on a copy.
            QVariantList v = valores;
            v << *codigo;
            app.Executar(S("update pessoa set tipo = ?, cnpj = ?, ie = ?, fantasia = ?, razao = ?, endereco = ?, complemento = ?, "
                           "numero = ?, codmun = ?, municipio = ?, bairro = ?, uf = ?, cep = ?, celular1 = ?, isento = ?, "
                           "codigolocal = ? where codigo = ?"),
                         v);
        } else {
            app.Executar(S("insert into pessoa (tipo, cnpj, ie, fantasia, razao, endereco, complemento, numero, codmun, "
                           "municipio, bairro, uf, cep, celular1, isento, codigolocal) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                           "?, ?, ?, ?, ?)"),
                         valores);
        }
    }
    return static_cast<int>(linhas.size());
}

int Cidades(TDados& d, TConexaoMySQL& app) {
    const std::vector<QVariantList> linhas =
        LerDoBanco(d, S("select CODIGO, DESCRICAO, CODUF, UF from CIDADE order by DESCRICAO"));
    // The app's city codes are loaded once, which spares a lookup per city.
    QSet<qint64> noApp;
    const TResultadoMySQL r = app.Consultar(S("select codigo from cidade"));
    for (size_t i = 0; i < r.linhas.size(); ++i) noApp.insert(r.Texto(i, S("codigo")).toLongLong());
    int novas = 0;
    for (const QVariantList& l : linhas) {
        const qint64 codigo = TCampo::ComoInt64(l[0]);
        if (noApp.contains(codigo)) continue;   // a city already there keeps its name
        app.Executar(S("insert into cidade (codigo, descricao, coduf, uf) values (?, ?, ?, ?)"),
                     {codigo, TextoOuNulo(l[1], 35), TCampo::EhNulo(l[2]) ? QVariant() : QVariant(TCampo::ComoInt64(l[2])),
                      TextoOuNulo(l[3], 2)});
        // Should CIDADE return the same code twice, the second row is skipped.
        noApp.insert(codigo);
        ++novas;
    }
    // Counts only the inserted cities, where the other kinds count each row read.
    return novas;
}

int Produtos(TDados& d, TConexaoMySQL& app) {
    const std::vector<QVariantList> linhas = LerDoBanco(d, QStringLiteral(
        "select CODIGO, TIPO, DESCRICAO, CODBARRA, REFERENCIA, UNIDADE, PR_CUSTO, PR_VENDA, QTD_ATUAL from PRODUTO "
        "where EMPRESA = %1 and ATIVO = 'S' order by DESCRICAO").arg(kEmpresaDoApp));
    for (const QVariantList& l : linhas) {
        const qint64 codigo = TCampo::ComoInt64(l[0]);
        QVariantList v = {Texto(l[1], 30), Texto(l[2], 50), TextoOuNulo(l[3], 20), TextoOuNulo(l[4], 20), TextoOuNulo(l[5], 3),
                          Dinheiro(l[6]), Dinheiro(l[7]), Dinheiro(l[8])};
        // codigo goes last because it is the where value of the update and also the last column of
        // the insert; one list serves both.
        v << codigo;
        if (Achar(app, S("select codigo from produto where codigo = ?"), codigo))
            app.Executar(S("update produto set tipo = ?, descricao = ?, codbarra = ?, referencia = ?, unidade = ?, pr_custo = ?, "
                           "pr_venda = ?, qtd_atual = ? where codigo = ?"),
                         v);
        else
            app.Executar(S("insert into produto (tipo, descricao, codbarra, referencia, unidade, pr_custo, pr_venda, qtd_atual, "
                           "codigo) values (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                         v);
    }
    return static_cast<int>(linhas.size());
}

int Vendedores(TDados& d, TConexaoMySQL& app) {
    const std::vector<QVariantList> linhas = LerDoBanco(d, S("select CODIGO, NOME from VENDEDORES where ATIVO = 'S' order by NOME"));
    for (const QVariantList& l : linhas) {
        const qint64 codigo = TCampo::ComoInt64(l[0]);
        // The two statements take their values in opposite order: name then code for the update,
        // code then name for the insert.
        if (Achar(app, S("select codigo from vendedor where codigo = ?"), codigo))
            app.Executar(S("update vendedor set nome = ? where codigo = ?"), {Texto(l[1], 30), codigo});
        else
            app.Executar(S("insert into vendedor (codigo, nome) values (?, ?)"), {codigo, Texto(l[1], 30)});
    }
    return static_cast<int>(linhas.size());
}

// One step in one transaction of the app: a failure leaves the kind as it was.
int Etapa(TConexaoMySQL& app, const std::function<int()>& escrever) {
    // The back-office read also happens inside this transaction, since escrever does both. A
    // failing commit is rolled back and raised like a failing write.
    app.Iniciar();
    try {
        const int n = escrever();
        app.Confirmar();
        return n;
    } catch (...) {
        app.Desfazer();
        throw;
    }
}

// The push's turn on the app's server, given back however the push ends.
class TVezDaSincronizacao {
public:
    explicit TVezDaSincronizacao(TConexaoMySQL& app) : m_app(app) {
        // get_lock waits up to 60 seconds and gives 1 only when the lock was obtained; a timeout
        // or a server error raises. The lock belongs to the connection, not to a transaction, so
        // the commits and rollbacks of the steps do not release it.
        const TResultadoMySQL r = m_app.Consultar(S("select get_lock('arerav_sincronizar_app', 60) as vez"));
        if (r.Texto(0, S("vez")) != QLatin1String("1"))
            throw Excecao(S("outro computador está sincronizando com o aplicativo; tente de novo em instantes"));
    }
    // Nothing may escape here: the destructor also runs while a failed step's exception is
    // unwinding, and a second one would end the program.
    ~TVezDaSincronizacao() {
        try {
            m_app.Consultar(S("select release_lock('arerav_sincronizar_app')"));
        } catch (const std::exception&) {
            // A broken connection gives the lock back on the server.
        }
    }

private:
    TConexaoMySQL& m_app;
};
}  // namespace

QString SemPontuacao(const QString& texto) {
    QString r;
    for (const QChar c : texto)
        if (!c.isSpace() && !QStringLiteral("(),-./").contains(c)) r += c;
    return r;
}

TResultadoSincronizacao Sincronizar(TDados& d, TConexaoMySQL& app, const TEscolhaSincronizacao& escolha,
                                    const TAcompanhamentoSincronizacao& acompanhar) {
    TResultadoSincronizacao r;
    // With nothing chosen it returns before asking for the lock, so it neither waits nor blocks
    // another computer.
    if (!escolha.Clientes && !escolha.Cidades && !escolha.Produtos && !escolha.Vendedores) return r;
    // Must stay a named variable: it holds the lock until the function returns, across all the
    // steps.
    TVezDaSincronizacao vez(app);
    struct TPasso {
        bool escolhido;
        TEtapaApp etapa;
        int progresso;
        int (*escrever)(TDados&, TConexaoMySQL&);
        int TResultadoSincronizacao::*total;
        const char* nome;
    };
    // The row order is the order of execution. The progress value belongs to the kind, not to the
    // number chosen: with only products chosen the bar goes straight to 75.
    const TPasso passos[] = {
        {escolha.Clientes, TEtapaApp::Clientes, 25, &Clientes, &TResultadoSincronizacao::Clientes, "clientes"},
        {escolha.Cidades, TEtapaApp::Cidades, 50, &Cidades, &TResultadoSincronizacao::Cidades, "cidades"},
        {escolha.Produtos, TEtapaApp::Produtos, 75, &Produtos, &TResultadoSincronizacao::Produtos, "produtos"},
        {escolha.Vendedores, TEtapaApp::Vendedores, 100, &Vendedores, &TResultadoSincronizacao::Vendedores, "vendedores"}};
    for (const TPasso& p : passos) {
        if (!p.escolhido) continue;
        if (acompanhar.Inicio) acompanhar.Inicio(p.etapa);
        // The total is set only after the step's commit. If Etapa raises, Fim is not called for
        // that step, the later steps do not run and the caller gets no result.
        r.*(p.total) = Etapa(app, [&] { return p.escrever(d, app); });
        LogInfo(kArea, S("sincronizacao com o app"), QStringLiteral("%1: %2").arg(S(p.nome)).arg(r.*(p.total)));
        if (acompanhar.Fim) acompanhar.Fim(p.etapa, p.progresso);
    }
    return r;
}
}  // namespace AppForcaVendas
