/*
 * Registers or edits a customer with the few fields the till asks for. A record comes from
 * NovaPessoaRapida or LerPessoaRapida and goes to GravarPessoaRapida, which asks about a repeated
 * name, checks the required fields and runs Escrever in one atomic write. Refusals come back as a
 * TRecusa, while database errors are thrown on to the caller. EnderecoDoCep stands apart from the
 * save and only shapes a postal-code answer to the same lengths that Escrever stores.
 */
#include "registers/CadastroRapido.h"

#include "core/data/Buscas.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "registers/CadastroPessoa.h"
#include "registers/Pessoas.h"

#include <QRegularExpression>

namespace {
const QString kFalta = QStringLiteral("Falta preencher");

// The person's own code is excluded, so saving an existing customer again does not match its own
// row. One match is enough, hence FIRST 1.
bool NomeRepetido(TDados& d, const TPessoaRapida& p) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT FIRST 1 1 FROM PESSOA WHERE RAZAO = :N AND CODIGO <> :C"));
    q.Param(QStringLiteral("N")) = p.Nome.trimmed();
    q.Param(QStringLiteral("C")) = p.Codigo;
    q.Abrir();
    return !q.Vazia();
}

// The order of the table is the order of the messages, and only the first gap is reported: with
// both number and postal code blank, the user sees just the one about the number. Nickname,
// complement and mobile may stay empty.
TRecusa Obrigatorios(const TPessoaRapida& p) {
    const struct {
        const QString& valor;
        const char* mensagem;
        const char* campo;
    } campos[] = {{p.Nome, "Digite o NOME!", "RAZAO"},       {p.Endereco, "Digite o ENDEREÇO!", "ENDERECO"},
                  {p.Numero, "Digite o NÚMERO!", "NUMERO"},   {p.Bairro, "Digite o BAIRRO!", "BAIRRO"},
                  {p.Municipio, "Digite o MUNICIPIO!", "CODMUN"}, {p.Cep, "Digite o CEP!", "CEP"},
                  {p.Uf, "Digite o UF!", "UF"}};
    for (const auto& c : campos)
        if (c.valor.trimmed().isEmpty()) return TRecusa::Aviso(kFalta, QString::fromUtf8(c.mensagem), QLatin1String(c.campo));
    return {};
}

// Must run inside GravarAtomico, as a new customer takes two statements: an INSERT with
// placeholders, then the UPDATE shared with existing customers. The field rules are thus written
// once.
void Escrever(TDados& d, TPessoaRapida& p) {
    const bool nova = p.Codigo == 0;
    if (nova) {
        p.Codigo = d.Numerador(QStringLiteral("PESSOA"), QStringLiteral("CODIGO"), QStringLiteral("N"));
        // The blank name and address and the city code 0 last only until the UPDATE below.
        // Document, IE, person type, roles and limit are not in that UPDATE, so they stay as set
        // here, and an existing customer keeps its own.
        TConsulta q(d.Conexao, QStringLiteral(
            "INSERT INTO PESSOA (EMPRESA, CODIGO, TIPO, CNPJ, IE, RAZAO, FANTASIA, ENDERECO, NUMERO, BAIRRO, CODMUN, MUNICIPIO, "
            "UF, CEP, DT_CADASTRO, CLI, FORN, FUN, ADM, FAB, TRAN, ATIVO, CCF, SPC, FATURA, CHEQUE, LIMITE, SALARIO, ISENTO) "
            "VALUES (:EMPRESA, :CODIGO, :TIPO, '000.000.000-00', '', '', '', '', '', '', 0, '', '', '', :HOJE, 'S', 'N', "
            "'N', 'N', 'N', 'N', 'S', 'N', 'N', 'N', 'N', 0, 0, '2')"));
        q.Param(QStringLiteral("EMPRESA")) = p.Empresa > 0 ? p.Empresa : d.idEmpresa;
        q.Param(QStringLiteral("CODIGO")) = p.Codigo;
        q.Param(QStringLiteral("TIPO")) = QString::fromUtf8("FÍSICA");
        q.Param(QStringLiteral("HOJE")) = Relogio::Agora().date();
        q.Executar();
    }
    TConsulta q(d.Conexao, QStringLiteral("UPDATE PESSOA SET RAZAO = :NOME, FANTASIA = :APELIDO, ENDERECO = :ENDERECO, NUMERO = :NUMERO, "
                                          "COMPLEMENTO = :COMPLEMENTO, BAIRRO = :BAIRRO, CEP = :CEP, CODMUN = :CODMUN, "
                                          "MUNICIPIO = :MUNICIPIO, UF = :UF, CELULAR1 = :CELULAR WHERE CODIGO = :CODIGO"));
    q.Param(QStringLiteral("NOME")) = p.Nome.trimmed().toUpper().left(100);
    q.Param(QStringLiteral("APELIDO")) = (p.Apelido.trimmed().isEmpty() ? p.Nome : p.Apelido).trimmed().toUpper().left(50);
    q.Param(QStringLiteral("ENDERECO")) = p.Endereco.trimmed().toUpper().left(50);
    q.Param(QStringLiteral("NUMERO")) = p.Numero.trimmed().toUpper().left(10);
    q.Param(QStringLiteral("COMPLEMENTO")) = p.Complemento.trimmed().toUpper().left(50);
    q.Param(QStringLiteral("BAIRRO")) = p.Bairro.trimmed().toUpper().left(35);
    q.Param(QStringLiteral("CEP")) = QString(p.Cep).remove(QRegularExpression(QStringLiteral("[^0-9]"))).left(8);
    q.Param(QStringLiteral("CODMUN")) = p.CodMun;
    q.Param(QStringLiteral("MUNICIPIO")) = p.Municipio.trimmed().toUpper().left(35);
    q.Param(QStringLiteral("UF")) = p.Uf.trimmed().toUpper().left(2);
    q.Param(QStringLiteral("CELULAR")) = p.Celular.trimmed().left(14);
    q.Param(QStringLiteral("CODIGO")) = p.Codigo;
    q.Executar();
}
}  // namespace

TPessoaRapida NovaPessoaRapida(TDados& d, const QString& celular) {
    TPessoaRapida p;
    p.Empresa = d.idEmpresa;
    p.Celular = celular.trimmed().left(14);
    // Only the state and city are taken from this record; its other defaults are dropped.
    const TPessoaCompleta empresa = NovaPessoa(d);  // the company's state and city
    p.Uf = empresa.Uf;
    p.CodMun = empresa.CodMun;
    p.Municipio = empresa.Municipio;
    // For display only: with 120 as the highest code it shows 121, and an empty table gives 1.
    // Another till may save first, so Escrever draws the real code from Numerador.
    TConsulta n(d.Conexao, QStringLiteral("SELECT COALESCE(MAX(CODIGO), 0) + 1 FROM PESSOA"));
    n.Abrir();
    p.Provisorio = n.Campo(0).ComoInteiro();
    return p;
}

// Throws when the row is gone, where LerPessoa would return an empty record.
TPessoaRapida LerPessoaRapida(TDados& d, int codigo) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT RAZAO, FANTASIA, ENDERECO, NUMERO, COMPLEMENTO, BAIRRO, CEP, MUNICIPIO, UF, "
                                          "CELULAR1, CODMUN, EMPRESA FROM PESSOA WHERE CODIGO = :C"));
    q.Param(QStringLiteral("C")) = codigo;
    q.Abrir();
    if (q.Vazia()) throw Excecao(QString::fromUtf8("O cliente %1 não existe mais.").arg(codigo));
    auto t = [&q](int i) { return q.Campo(i).ComoTexto().trimmed(); };
    // Filled by position: the code twice, for Codigo and Provisorio, then ten texts in the order
    // of both the SELECT and the struct. Reordering either one alone would still compile and put
    // texts in the wrong fields.
    TPessoaRapida p{codigo, codigo, t(0), t(1), t(2), t(3), t(4), t(5), t(6), t(7), t(8), t(9),
                    q.Campo(10).ComoInteiro(), q.Campo(11).ComoInteiro()};
    return p;
}

TRecusa GravarPessoaRapida(TDados& d, TPessoaRapida& p) {
    // A blank name skips the question and is caught by Obrigatorios right after.
    if (!p.Nome.trimmed().isEmpty() && NomeRepetido(d, p) &&
        !Confirmar(QString::fromUtf8("Confirmação"), QString::fromUtf8("Já existe pessoa cadastrada com este NOME!\r\nDeseja Continuar?"))) {
        TRecusa r;
        r.Interrompida = true;
        return r;
    }
    if (const TRecusa r = Obrigatorios(p); !r.Vazia()) return r;
    // Escrever puts the new code into p before the write is complete. Without restoring it after a
    // failure, the next attempt would see a code other than 0, skip the INSERT and update a row
    // that does not exist.
    const int antes = p.Codigo;
    try {
        d.GravarAtomico(QStringLiteral("cadastro rapido de cliente"), [&] { Escrever(d, p); });
    } catch (...) {
        p.Codigo = antes;
        throw;
    }
    LogInfo(QStringLiteral("Cadastros"), QStringLiteral("cadastro rapido"), QStringLiteral("cliente %1").arg(p.Codigo));
    PessoaGravada();
    return {};
}

TEnderecoPreenchido EnderecoDoCep(TDados& d, const TEnderecoCep& e, bool pelaTabela) {
    TEnderecoPreenchido r;
    // "Rua" and "das Flores" give "RUA DAS FLORES"; the trim removes the joining blank when either
    // part is empty.
    r.Endereco = (e.tipoLogradouro + QLatin1Char(' ') + e.logradouro).trimmed().toUpper().left(50);
    r.Bairro = e.bairro.trimmed().toUpper().left(35);
    r.Municipio = e.cidade.trimmed().toUpper().left(35);
    r.Uf = e.uf.trimmed().toUpper().left(2);
    r.CodMun = e.codigoIbge.toInt();
    // Searches with the city and state already normalised above, and its result replaces the
    // answer's own code.
    if (pelaTabela) r.CodMun = BuscaCodigoIbge(d.Conexao, r.Municipio, r.Uf);
    return r;
}
