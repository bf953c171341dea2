/*
 * Registers carriers and their drivers: new, read, save, and for drivers also list and delete. A
 * save first runs its checks and returns the first refusal, with nothing written; after that the
 * work runs inside GravarAtomico, and failures there come out as exceptions. Both saves call the
 * caller's antesDeConfirmar as the last step inside that write, so an exception from it undoes the
 * write too. Drivers hang on the carrier's code, so a carrier must be saved before its drivers.
 */
#include "registers/Transportadoras.h"

#include "core/data/Dados.h"
#include "core/data/Validacao.h"
#include "core/log/Log.h"
#include "platform/db/Consulta.h"
#include "registers/CadastroPessoa.h"
#include "registers/InscricaoEstadual.h"

#include <QRegularExpression>

namespace {
const QString kFalta = QStringLiteral("Falta preencher");
const QString kCadastros = QStringLiteral("Cadastros");

// Drops everything but 0 to 9, so the CEP "01310-100" becomes "01310100".
QString SoDigitos(const QString& t) { return QString(t).remove(QRegularExpression(QStringLiteral("[^0-9]"))); }
// Removes only spaces and the usual separators, so "12.345.678/0001-95" becomes "12345678000195".
// Letters stay in and reach the document check instead of vanishing unnoticed.
QString SemPontuacao(const QString& t) { return QString(t).remove(QRegularExpression(QStringLiteral("[\\s().,/-]"))); }

TRecusa Falta(const char* texto, const char* campo) { return TRecusa::Aviso(kFalta, QString::fromUtf8(texto), QLatin1String(campo)); }

// Anything other than "FÍSICA" is treated as a company here, so GravarTransportadora settles
// Pessoa before calling. Eleven zeros for a person, or fourteen for a company, skip the
// check-digit test.
TRecusa ConferirDocumentos(const TTransportadora& t) {
    const QString doc = SemPontuacao(t.Cnpj);
    const bool fisica = t.Pessoa == QString::fromUtf8("FÍSICA");
    if (fisica && doc != QLatin1String("00000000000") && !CpfValido(doc))
        return TRecusa::DeErro(QString::fromUtf8("CPF inválido: confira os dígitos."));
    if (!fisica && doc != QLatin1String("00000000000000") && !CnpjValido(doc))
        return TRecusa::DeErro(QString::fromUtf8("CNPJ inválido: confira os dígitos."));
    // The state registration is checked for companies alone, and a blank one is accepted. Its rule
    // depends on the state, hence the UF goes along.
    if (!fisica && !t.Ie.trimmed().isEmpty()) {
        const QString erro = ConferirInscricaoEstadual(t.Ie, t.Uf);
        if (!erro.isEmpty()) return TRecusa::DeErro(erro);
    }
    return {};
}
}  // namespace

// Starts the carrier in the same place as the company: state, city code and city name are taken
// from one record, so the three agree.
TTransportadora NovaTransportadora(TDados& d) {
    TTransportadora t;
    const TPessoaCompleta empresa = NovaPessoa(d);  // the company's state and city
    t.Uf = empresa.Uf;
    t.CodCidade = empresa.CodMun;
    t.Cidade = empresa.Municipio;
    return t;
}

// Throws when the carrier is gone, so a returned object stands for a row that was found.
TTransportadora LerTransportadora(TDados& d, int codigo) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT PESSOA, CNPJ, IE, NOME, APELIDO, ENDERECO, NUMERO, BAIRRO, CIDADE, UF, CEP, "
                                          "COALESCE(COD_CIDADE, 0) FROM TRANSPORTADORA WHERE CODIGO = :C"));
    q.Param(QStringLiteral("C")) = codigo;
    q.Abrir();
    if (q.Vazia()) throw Excecao(QString::fromUtf8("A transportadora %1 não existe mais.").arg(codigo));
    auto c = [&q](int i) { return q.Campo(i).ComoTexto().trimmed(); };
    // The values fill the struct by position, so the order of the SELECT, these indexes and the
    // order of the struct's fields must change together. A null city code arrives as 0 through the
    // COALESCE.
    return {codigo, c(0), c(1), c(2), c(3), c(4), c(5), c(6), c(7), c(8), c(9), c(10), q.Campo(11).ComoInteiro()};
}

// The order of the checks decides which refusal the user sees first, and the documents are checked
// only once type, number and name are filled in. Text is trimmed, upper-cased and cut on its way
// to the row; apart from Codigo, the caller's object is not changed.
TRecusa GravarTransportadora(TDados& d, TTransportadora& t, const std::function<void()>& antesDeConfirmar) {
    if (t.Pessoa != QString::fromUtf8("FÍSICA") && t.Pessoa != QString::fromUtf8("JURÍDICA"))
        return Falta("Escolha se a transportadora é pessoa física ou jurídica.", "PESSOA");
    if (SemPontuacao(t.Cnpj).isEmpty()) return Falta("Digite o CPF ou o CNPJ.", "CNPJ");
    if (t.Nome.trimmed().isEmpty()) return Falta("Digite o nome do proprietário.", "NOME");
    if (const TRecusa r = ConferirDocumentos(t); !r.Vazia()) return r;
    if (t.Endereco.trimmed().isEmpty()) return Falta("Digite o endereço.", "ENDERECO");
    if (t.Bairro.trimmed().isEmpty()) return Falta("Digite o bairro.", "BAIRRO");
    if (t.Cidade.trimmed().isEmpty()) return Falta("Escolha a cidade.", "CIDADE");
    if (t.Uf.trimmed().isEmpty()) return Falta("Escolha a UF.", "UF");
    // The code is assigned inside the write so that antesDeConfirmar can already use it. If a new
    // carrier gets 42 and the write then fails, the catch puts 0 back; otherwise the next try
    // would skip the insert and update a row that does not exist.
    const int antes = t.Codigo;
    try {
        d.GravarAtomico(QStringLiteral("cadastro de transportadora"), [&] {
            // A new carrier first gets a minimal row, and the UPDATE below fills it, so new and
            // existing carriers share one list of columns. EMPRESA and ATIVO are set here alone,
            // and a later save leaves them as they are.
            if (t.Codigo == 0) {
                t.Codigo = d.Numerador(QStringLiteral("TRANSPORTADORA"), QStringLiteral("CODIGO"), QStringLiteral("N"));
                TConsulta n(d.Conexao, QStringLiteral("INSERT INTO TRANSPORTADORA (CODIGO, EMPRESA, NOME, ATIVO) VALUES (:C, :E, '', 'S')"));
                n.Param(QStringLiteral("C")) = t.Codigo;
                n.Param(QStringLiteral("E")) = d.idEmpresa;
                n.Executar();
            }
            TConsulta q(d.Conexao, QStringLiteral(
                "UPDATE TRANSPORTADORA SET PESSOA = :PESSOA, CNPJ = :CNPJ, IE = :IE, NOME = :NOME, APELIDO = :APELIDO, "
                "ENDERECO = :ENDERECO, NUMERO = :NUMERO, BAIRRO = :BAIRRO, COD_CIDADE = :CODCIDADE, CIDADE = :CIDADE, UF = :UF, "
                "CEP = :CEP WHERE CODIGO = :C"));
            q.Param(QStringLiteral("PESSOA")) = t.Pessoa;
            // Stored with its punctuation as typed, unlike the CEP, which is reduced to digits.
            q.Param(QStringLiteral("CNPJ")) = t.Cnpj.trimmed().left(20);
            q.Param(QStringLiteral("IE")) = t.Ie.trimmed().toUpper().left(20);
            q.Param(QStringLiteral("NOME")) = t.Nome.trimmed().toUpper().left(50);
            // A blank nickname takes the name, cut to this column's 40 characters rather than the
            // name's 50.
            q.Param(QStringLiteral("APELIDO")) = (t.Apelido.trimmed().isEmpty() ? t.Nome : t.Apelido).trimmed().toUpper().left(40);
            q.Param(QStringLiteral("ENDERECO")) = t.Endereco.trimmed().toUpper().left(50);
            q.Param(QStringLiteral("NUMERO")) = t.Numero.trimmed().toUpper().left(10);
            q.Param(QStringLiteral("BAIRRO")) = t.Bairro.trimmed().toUpper().left(35);
            q.Param(QStringLiteral("CODCIDADE")) = t.CodCidade;
            q.Param(QStringLiteral("CIDADE")) = t.Cidade.trimmed().toUpper().left(45);
            q.Param(QStringLiteral("UF")) = t.Uf.trimmed().toUpper().left(2);
            q.Param(QStringLiteral("CEP")) = SoDigitos(t.Cep).left(8);
            q.Param(QStringLiteral("C")) = t.Codigo;
            q.Executar();
            // Runs after the row is complete and still inside the write; an empty function is
            // allowed and skipped.
            if (antesDeConfirmar) antesDeConfirmar();
        });
    } catch (...) {
        t.Codigo = antes;
        throw;
    }
    LogInfo(kCadastros, QStringLiteral("transportadora gravada"), QStringLiteral("codigo=%1").arg(t.Codigo));
    return {};
}

QList<TMotorista> MotoristasDe(TDados& d, int transportadora) {
    TConsulta q(d.Conexao, QStringLiteral("SELECT CODIGO, NOME, CPF FROM TRANSPORTADORA_MOTORISTA WHERE FK_TRANSPORTADORA = :T "
                                          "ORDER BY NOME"));
    q.Param(QStringLiteral("T")) = transportadora;
    q.Abrir();
    QList<TMotorista> r;
    // Reads on from where Abrir leaves the cursor; a carrier without drivers gives an empty list.
    for (; !q.Eof(); q.Proximo()) r << TMotorista{q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto().trimmed(), q.Campo(2).ComoTexto().trimmed()};
    return r;
}

// The CPF is reduced to digits before it is checked and stored, so "123.456.789-09" is saved as
// 12345678909. The length is tested first, and eleven zeros get no exemption here as they do for a
// carrier.
TRecusa GravarMotorista(TDados& d, int transportadora, TMotorista& m, const std::function<void()>& antesDeConfirmar) {
    if (transportadora <= 0)
        return TRecusa::Aviso(kFalta, QString::fromUtf8("Grave a transportadora (F5) antes de lançar os motoristas dela."));
    if (m.Nome.trimmed().isEmpty()) return Falta("Digite o nome do motorista.", "MOTORISTA");
    const QString cpf = SoDigitos(m.Cpf);
    if (cpf.size() != 11 || !CpfValido(cpf)) return TRecusa::Aviso(kFalta, QString::fromUtf8("Digite um CPF válido do motorista."),
                                                                   QStringLiteral("CPF_MOTORISTA"));
    // Remembered for the catch below, which gives the driver its old code back if the write or the
    // callback throws, so a new driver can be tried again as new.
    const int antes = m.Codigo;
    try {
    d.GravarAtomico(QStringLiteral("motorista da transportadora %1").arg(transportadora), [&] {
        // A new driver is a plain insert: a key met twice fails loudly instead
        // of one computer's driver silently replacing the other's.
        const bool novo = m.Codigo == 0;
        const int codigo =
            novo ? d.Numerador(QStringLiteral("TRANSPORTADORA_MOTORISTA"), QStringLiteral("CODIGO"), QStringLiteral("N")) : m.Codigo;
        TConsulta q(d.Conexao, novo ? QStringLiteral("INSERT INTO TRANSPORTADORA_MOTORISTA (CODIGO, FK_TRANSPORTADORA, NOME, CPF) "
                                                     "VALUES (:C, :T, :N, :CPF)")
                                    : QStringLiteral("UPDATE TRANSPORTADORA_MOTORISTA SET NOME = :N, CPF = :CPF "
                                                     "WHERE CODIGO = :C AND FK_TRANSPORTADORA = :T"));
        q.Param(QStringLiteral("C")) = codigo;
        q.Param(QStringLiteral("T")) = transportadora;
        q.Param(QStringLiteral("N")) = m.Nome.trimmed().toUpper().left(50);
        q.Param(QStringLiteral("CPF")) = cpf;
        q.Executar();
        // An update that matches no row is not a database error, so it is tested here. It happens
        // when the driver was deleted or belongs to another carrier, and the exception keeps the
        // save from seeming to succeed.
        if (!novo && q.RegistrosAfetados() == 0)
            throw Excecao(QString::fromUtf8("O motorista %1 não existe mais nesta transportadora. Atualize a lista.").arg(codigo));
        // Set before the callback, so the callback sees the new driver's code.
        m.Codigo = codigo;
        if (antesDeConfirmar) antesDeConfirmar();
    });
    } catch (...) {
        m.Codigo = antes;
        throw;
    }
    return {};
}

// Deletes by the driver's code alone. A code that is already gone matches no row and the call ends
// quietly, unlike an update in GravarMotorista.
void ExcluirMotorista(TDados& d, int motorista) {
    d.GravarAtomico(QStringLiteral("exclusao do motorista %1").arg(motorista), [&] {
        TConsulta q(d.Conexao, QStringLiteral("DELETE FROM TRANSPORTADORA_MOTORISTA WHERE CODIGO = :C"));
        q.Param(QStringLiteral("C")) = motorista;
        q.Executar();
    });
}
