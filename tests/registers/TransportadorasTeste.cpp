// Carriers: the save checks in their order, the drivers of a saved carrier,
// and the list of the company's carriers by situation.
#include "core/DadosDeTeste.h"
#include "platform/db/Consulta.h"
#include "registers/CadastrosFinanceiros.h"
#include "registers/Transportadoras.h"
#include "support/OutroComputador.h"

#include <QProcess>

#include <gtest/gtest.h>

namespace {
// Checks the saving and listing of carriers and their drivers, first on one connection and then
// with a second process saving at the same moment. The fixture supplies a company whose city a new
// carrier takes over, and Completa gives a carrier that passes every check, so a test spoils one
// field at a time. The concurrent test runs on its own Firebird server: the first save starts the
// other process through a callback, and the final rows show whether both saves got through.
class Transportadoras : public TesteComDados {
protected:
    // The base class goes first because Sql needs its database. The company's city and state
    // matter: Completa does not set them and relies on the defaults of a new carrier.
    void SetUp() override {
        TesteComDados::SetUp();
        Sql(QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, UF, ID_CIDADE, CIDADE) values (1, 'LOJA', 'PA', 1505502, 'PARAUAPEBAS')"));
    }
    TTransportadora Completa() {
        TTransportadora t = NovaTransportadora(*dados);
        t.Pessoa = QString::fromUtf8("JURÍDICA");
        t.Cnpj = QStringLiteral("11.222.333/0001-81");
        t.Nome = QStringLiteral("rapido norte");
        t.Endereco = QStringLiteral("rua a");
        t.Bairro = QStringLiteral("centro");
        return t;
    }
};

TEST_F(Transportadoras, ConferenciasNaOrdemEGravacao) {
    // Each row spoils one field and names the message expected. A single blank counts as empty for
    // Cnpj, while the number ending in 82 is filled in but has wrong check digits, so it gets the
    // other message.
    const struct {
        const char* campo;
        const char* valor;
        const char* mensagem;
    } casos[] = {{"Pessoa", "", "Escolha se a transportadora é pessoa física ou jurídica."},
                 {"Cnpj", " ", "Digite o CPF ou o CNPJ."},
                 {"Nome", "", "Digite o nome do proprietário."},
                 {"Cnpj", "11.222.333/0001-82", "CNPJ inválido: confira os dígitos."},
                 {"Endereco", "", "Digite o endereço."},
                 {"Bairro", "", "Digite o bairro."},
                 {"Cidade", "", "Escolha a cidade."},
                 {"Uf", "", "Escolha a UF."}};
    // A fresh carrier for each case keeps one spoiled field from hiding the next.
    for (const auto& c : casos) {
        TTransportadora t = Completa();
        // The pointers and the names below are parallel and must keep the same order. A name
        // absent from the list would give index -1 and write outside the array.
        QString* campos[] = {&t.Pessoa, &t.Cnpj, &t.Nome, &t.Endereco, &t.Bairro, &t.Cidade, &t.Uf};
        const QStringList nomes{"Pessoa", "Cnpj", "Nome", "Endereco", "Bairro", "Cidade", "Uf"};
        *campos[nomes.indexOf(QLatin1String(c.campo))] = QString::fromUtf8(c.valor);
        EXPECT_EQ(GravarTransportadora(*dados, t).Mensagem, QString::fromUtf8(c.mensagem)) << c.campo;
    }
    // None of the refused saves may have left a row behind.
    EXPECT_EQ(Valor(QStringLiteral("select count(*) from TRANSPORTADORA")).toInt(), 0);
    TTransportadora t = Completa();
    // The save also fills t.Codigo, which the driver calls below depend on.
    ASSERT_TRUE(GravarTransportadora(*dados, t).Vazia());
    // The name typed in lower case is stored in capitals and also fills the APELIDO left blank;
    // company, active flag and city come from the defaults.
    EXPECT_EQ(Texto(QStringLiteral("select NOME || '|' || APELIDO || '|' || EMPRESA || '|' || ATIVO || '|' || CIDADE from TRANSPORTADORA")),
              QStringLiteral("RAPIDO NORTE|RAPIDO NORTE|1|S|PARAUAPEBAS"));
    // Its drivers: a valid CPF of 11 digits.
    TMotorista m{0, QStringLiteral("joao"), QStringLiteral("123.456.789-00")};
    // 123.456.789-00 has eleven digits, so it is the check digits that refuse it.
    EXPECT_EQ(GravarMotorista(*dados, t.Codigo, m).Mensagem, QString::fromUtf8("Digite um CPF válido do motorista."));
    m.Cpf = QStringLiteral("529.982.247-25");
    ASSERT_TRUE(GravarMotorista(*dados, t.Codigo, m).Vazia());
    // The CPF was given with punctuation and is stored as digits only.
    EXPECT_EQ(MotoristasDe(*dados, t.Codigo).value(0).Cpf, QStringLiteral("52998224725"));
    // The CPF is valid here, so the refusal comes from carrier code 0, a carrier not yet saved.
    TMotorista sem{0, QStringLiteral("X"), QStringLiteral("52998224725")};
    EXPECT_FALSE(GravarMotorista(*dados, 0, sem).Vazia());
}

TEST_F(Transportadoras, ListaDaEmpresaPorSituacao) {
    Sql(QStringLiteral("insert into TRANSPORTADORA (CODIGO, EMPRESA, NOME, ATIVO, CIDADE) values (1, 1, 'ALFA', 'S', 'BELEM')"));
    Sql(QStringLiteral("insert into TRANSPORTADORA (CODIGO, EMPRESA, NOME, ATIVO, CIDADE) values (2, 1, 'BETA', 'N', 'MARABA')"));
    // ALFREDO belongs to company 2 and also starts with AL, so it would appear in the searches
    // below if the company filter failed.
    Sql(QStringLiteral("insert into TRANSPORTADORA (CODIGO, EMPRESA, NOME, ATIVO) values (3, 2, 'ALFREDO', 'S')"));
    // Runs the prepared query for company 1 and joins the names, taken from field 1, with commas.
    // An empty result gives an empty string.
    auto lista = [&](int coluna, const char* busca, int situacao) {
        TFiltroCadastro f;
        f.Coluna = coluna;
        f.Busca = QLatin1String(busca);
        TConsulta q(dados->Conexao);
        PrepararListaTransportadoras(q, f, 1, situacao);
        q.Abrir();
        QStringList r;
        for (; !q.Eof(); q.Proximo()) r << q.Campo(1).ComoTexto().trimmed();
        return r.join(',');
    };
    // Situation 0 lists active and inactive carriers alike; 2 lists the inactive ones. The search
    // for "al" also shows that letter case does not matter.
    EXPECT_EQ(lista(1, "", 0), QStringLiteral("ALFA,BETA"));
    EXPECT_EQ(lista(1, "al", 0), QStringLiteral("ALFA"));
    EXPECT_EQ(lista(1, "", 2), QStringLiteral("BETA"));
    // A search text that matches nothing in column 0 gives an empty list, not an error.
    EXPECT_EQ(lista(0, "x", 0), QString());
}
}  // namespace

// Two computers saving a new carrier, then a new driver of one carrier, at
// the same moment: each gets a key of its own and each row stays.
namespace {
// Both processes build their carrier here, so the two differ in name alone. City and state are set
// outright and do not depend on the company's defaults.
TTransportadora DoOutroComputador(TDados& d, const char* nome) {
    TTransportadora t = NovaTransportadora(d);
    t.Pessoa = QString::fromUtf8("JURÍDICA");
    t.Cnpj = QStringLiteral("11.222.333/0001-81");
    t.Nome = QLatin1String(nome);
    t.Endereco = QStringLiteral("rua a");
    t.Bairro = QStringLiteral("centro");
    t.Cidade = QStringLiteral("PARAUAPEBAS");
    t.Uf = QStringLiteral("PA");
    return t;
}

// Turns success, refusal and exception into one text, so the child process can print what happened
// instead of ending on an uncaught exception.
QString Resultado(const std::function<TRecusa()>& gravar) {
    try {
        const TRecusa r = gravar();
        return r.Vazia() ? QStringLiteral("GRAVADO") : r.Mensagem;
    } catch (const std::exception& e) {
        return MensagemDaExcecao(e);
    }
}

// What the other computer printed; it may have ended already (it had no
// lock to wait for).
QString SaidaDoQueJaPodeTerAcabado(QProcess& outro) {
    // waitForFinished returns false for a process that has already ended, so the state is looked
    // at first. The wait is limited to one minute.
    if (outro.state() != QProcess::NotRunning) EXPECT_TRUE(outro.waitForFinished(60000));
    return QString::fromUtf8(outro.readAllStandardOutput());
}

// Runs in the second process with its own connection, and reports through standard output, which
// the parent reads.
FILHO_DE_TESTE(OutroComputadorTransportadora) {
    TDados d;
    ConectarOutroComputador(d);
    TTransportadora t = DoOutroComputador(d, "segunda");
    ImprimirResultado(Resultado([&] { return GravarTransportadora(d, t); }));
    return 0;
}

// Carrier 1 is fixed here, so the parent must have saved it before starting this process.
FILHO_DE_TESTE(OutroComputadorMotorista) {
    TDados d;
    ConectarOutroComputador(d);
    TMotorista m{0, QStringLiteral("maria"), QStringLiteral("529.982.247-25")};
    ImprimirResultado(Resultado([&] { return GravarMotorista(d, 1, m); }));
    return 0;
}

TEST(TransportadorasDoisComputadores, NovaTransportadoraENovoMotoristaAoMesmoTempo) {
    TServidorFirebird motor;
    motor.Iniciar();
    const TParametrosConexao p = CopiaMigradaNoServidor(motor);
    ExecutarNoServidor(p, QStringLiteral("insert into EMPRESA (CODIGO, RAZAO, UF, ID_CIDADE, CIDADE) values "
                                         "(1, 'LOJA', 'PA', 1505502, 'PARAUAPEBAS')"));
    TDados d;
    d.Conexao.Params = p;
    d.Conexao.Conectar();
    // There is no fixture in this test, so company and user are set by hand before anything is
    // saved.
    d.idEmpresa = 1;
    d.idUsuario = 1;
    QProcess outro;
    TTransportadora t = DoOutroComputador(d, "primeira");
    // The callback runs during the first save and starts the second process, which makes the two
    // saves overlap.
    ASSERT_TRUE(GravarTransportadora(d, t, [&] {
                    IniciarOutroComputador(outro, QStringLiteral("OutroComputadorTransportadora"), p);
                }).Vazia());
    // The wait comes after the first save has returned. Waiting inside the callback could hang,
    // with the child held by a lock that the first save still owns.
    const QString saida = SaidaDoQueJaPodeTerAcabado(outro);
    EXPECT_TRUE(saida.contains(QStringLiteral("RESULTADO GRAVADO"))) << saida.toStdString();
    // Two distinct codes mean neither save reused the other's key, and both names mean neither row
    // was lost. The ordered subquery fixes the order in which list joins them.
    EXPECT_EQ(Valor(p, QStringLiteral("select count(distinct CODIGO) || '|' || list(NOME, ',') from "
                                      "(select * from TRANSPORTADORA order by NOME)")),
              QStringLiteral("2|PRIMEIRA,SEGUNDA"));
    // The driver process uses carrier 1 as a literal, so the code is confirmed before going on.
    ASSERT_EQ(t.Codigo, 1);

    QProcess outroMotorista;
    TMotorista m{0, QStringLiteral("joao"), QStringLiteral("529.982.247-25")};
    // The same overlap again, now for two drivers of one carrier; they share a CPF, so only the
    // names tell them apart.
    ASSERT_TRUE(GravarMotorista(d, 1, m, [&] {
                    IniciarOutroComputador(outroMotorista, QStringLiteral("OutroComputadorMotorista"), p);
                }).Vazia());
    const QString saidaMotorista = SaidaDoQueJaPodeTerAcabado(outroMotorista);
    EXPECT_TRUE(saidaMotorista.contains(QStringLiteral("RESULTADO GRAVADO"))) << saidaMotorista.toStdString();
    EXPECT_EQ(Valor(p, QStringLiteral("select count(distinct CODIGO) || '|' || list(NOME, ',') from "
                                      "(select * from TRANSPORTADORA_MOTORISTA order by NOME)")),
              QStringLiteral("2|JOAO,MARIA"));
}
}  // namespace
