/*
 * Checks how passwords and tokens are sealed for storage and read back, and the older scramble
 * that some columns may still hold. ProtegerSegredo seals with a key kept in a file of the program
 * folder, LerSegredo opens the result, and SegredoParaGravar is the step before a save. The column
 * name travels with the value because it decides how an unsealed one is read: as clear text or
 * through Crypt. The Segredos tests begin without a key file, so the first sealing creates it
 * unless the test wrote one; the Embaralhamento tests call Crypt directly.
 */
#include "core/data/Embaralhamento.h"
#include "core/data/Segredos.h"
#include "platform/base/EntradasDeCompilacao.h"
#include "platform/base/PastaDoPrograma.h"
#include "support/Ambiente.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QTemporaryDir>
#include <thread>
#include <vector>
#include <sys/stat.h>

class Segredos : public TesteComPasta {};

TEST_F(Segredos, ProtegerMudaACadaVezELeDeVolta) {
    // Sealing the same text twice gives two different values, so stored values can't be compared
    // to learn whether two secrets are equal; they have to be read first.
    const QString a = ProtegerSegredo("abc"), b = ProtegerSegredo("abc");
    EXPECT_NE(a, b);
    EXPECT_TRUE(a.startsWith("$AR1$"));
    EXPECT_FALSE(a.contains("abc"));
    // The stored length is known from the clear text alone, without sealing it, and must match to
    // the character.
    EXPECT_EQ(a.size(), TamanhoDoSegredoProtegido("abc"));
    for (const QString& campo : {QStringLiteral("SENHACERTIFICADO"), QStringLiteral("EMAILSENHA")}) {
        EXPECT_EQ(LerSegredo(a, campo), "abc");
        EXPECT_EQ(LerSegredo(b, campo), "abc");
    }
    // Accents and the euro sign take more than one byte in UTF-8, and the 300 letters make the
    // text long, so a count of bytes taken for characters would show here.
    const QString acentos = QStringLiteral("çãé€ senha longa ") + QString(300, 'x');
    EXPECT_EQ(LerSegredo(ProtegerSegredo(acentos), "TOKEN"), acentos);
    // Empty means no secret: it gets neither mark nor cipher text, and reads back as empty.
    EXPECT_EQ(ProtegerSegredo(""), "");
    EXPECT_EQ(LerSegredo("", "EMAILSENHA"), "");
}

TEST_F(Segredos, ChaveCriadaNoPrimeiroUsoSoParaODono) {
    const QString arquivo = ArquivoDaChaveDosSegredos();
    EXPECT_EQ(QFileInfo(arquivo).absolutePath() + "/", Pasta());
    EXPECT_FALSE(QFile::exists(arquivo));
    EXPECT_EQ(LerSegredo("$AR1$qualquer", "TOKEN"), "$AR1$qualquer");  // reading never creates it
    EXPECT_FALSE(QFile::exists(arquivo));
    const QString protegido = ProtegerSegredo("minha senha");
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(arquivo).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    // 64 hexadecimal digits carry a key of 32 bytes; trimming drops the white space around them.
    EXPECT_EQ(LerTexto(arquivo).trimmed().size(), 64);
    // A second use keeps the same key.
    ProtegerSegredo("def");
    EXPECT_EQ(LerSegredo(protegido, "TOKEN"), "minha senha");
    // The key is hexadecimal: a secret with other letters shows if it leaked into it.
    EXPECT_FALSE(LerTexto(arquivo).contains("minha senha"));
    // A key file opened to others is closed back to its owner.
    ::chmod(QFile::encodeName(arquivo).constData(), 0644);
    // The read itself narrows the mode from 0644 to 0600, so it has to come before the second
    // stat.
    EXPECT_EQ(LerSegredo(protegido, "TOKEN"), "minha senha");
    ASSERT_EQ(::stat(QFile::encodeName(arquivo).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// Eight threads race to create the key. If two of them each kept their own, the values sealed with
// the one that lost would no longer open.
TEST_F(Segredos, PrimeiroUsoAoMesmoTempoFicaComUmaSoChave) {
    std::vector<QString> protegidos(8);
    // Each thread writes only its own slot of a vector sized beforehand, so the results need no
    // lock; the joins come before any slot is read.
    std::vector<std::thread> linhas;
    for (size_t i = 0; i < protegidos.size(); ++i)
        linhas.emplace_back([&, i] { protegidos[i] = ProtegerSegredo(QStringLiteral("segredo %1").arg(i)); });
    for (auto& t : linhas) t.join();
    for (size_t i = 0; i < protegidos.size(); ++i)
        EXPECT_EQ(LerSegredo(protegidos[i], "TOKEN"), QStringLiteral("segredo %1").arg(i));
    // Hidden files count too, so a temporary key file left behind by a thread that lost the race
    // would make this 2.
    EXPECT_EQ(QDir(Pasta()).entryList(QDir::Files | QDir::Hidden).filter("segredos").size(), 1);
}

TEST_F(Segredos, ChaveDanificadaNaoESubstituida) {
    GravarTexto(ArquivoDaChaveDosSegredos(), "nao e uma chave\n");
    // A key file that can't be read stops the sealing. Writing a new key over it would leave every
    // value sealed with the old one unreadable.
    EXPECT_THROW(ProtegerSegredo("abc"), ESegredo);
    EXPECT_EQ(LerTexto(ArquivoDaChaveDosSegredos()), "nao e uma chave\n");
}

TEST_F(Segredos, ValorAntigoEmClaroUsadoComoEstaEProtegidoAoGravar) {
    EXPECT_EQ(LerSegredo("senha-velha", "SENHACERTIFICADO"), "senha-velha");
    EXPECT_EQ(LerSegredo("senha-velha", "USUARIOS.SENHA_APP"), "senha-velha");
    const QString gravado = SegredoParaGravar("senha-velha", "SENHACERTIFICADO");
    EXPECT_TRUE(EhSegredoProtegido(gravado));
    EXPECT_EQ(LerSegredo(gravado, "SENHACERTIFICADO"), "senha-velha");
    // Already in the stored form: written back as it is.
    EXPECT_EQ(SegredoParaGravar(gravado, "SENHACERTIFICADO"), gravado);
    EXPECT_EQ(SegredoParaGravar("", "SENHACERTIFICADO"), "");
}

TEST_F(Segredos, ValorAntigoEmbaralhadoLidoPeloEmbaralhamento) {
    const QString embaralhado = Crypt("C", "senha do smtp");
    // The column is recognised bare or with its table, in either case. The table still matters:
    // SENHA_APP alone is read as scrambled, while USUARIOS.SENHA_APP below is read as clear text.
    for (const QString& campo : {QStringLiteral("EMAILSENHA"), QStringLiteral("VENDAS_PARAMETROS.EMAILSENHA"),
                                 QStringLiteral("DATABASE_APP"), QStringLiteral("config.usuario_app"),
                                 QStringLiteral("SENHA_APP")})
        EXPECT_EQ(LerSegredo(embaralhado, campo), "senha do smtp") << campo.toStdString();
    // Saving unscrambles first and then seals, so the sealed value holds the password and not its
    // scramble.
    EXPECT_EQ(LerSegredo(SegredoParaGravar(embaralhado, "EMAILSENHA"), "EMAILSENHA"), "senha do smtp");
    // Neither stored form nor a readable scramble: the mail password is unreadable.
    EXPECT_THROW(LerSegredo("senha em claro", "EMAILSENHA"), EEmbaralhamento);
    // The users' app password was kept in clear, not scrambled.
    EXPECT_EQ(LerSegredo(embaralhado, "USUARIOS.SENHA_APP"), embaralhado);
}

TEST_F(Segredos, TextoQueSoComecaComAMarcaEAntigo) {
    // The key exists from here on, so the results below don't come from a missing key file.
    ProtegerSegredo("abc");
    EXPECT_EQ(LerSegredo("$AR1$minha senha", "PROXY_SENHA"), "$AR1$minha senha");
    EXPECT_FALSE(EhSegredoProtegido("$AR1$minha senha"));
    EXPECT_FALSE(EstaNaFormaGuardada("$AR1$minha senha"));
    // For a scrambled column the same text goes to the unscrambling, which refuses it.
    EXPECT_THROW(LerSegredo("$AR1$minha senha", "EMAILSENHA"), EEmbaralhamento);
    EXPECT_TRUE(LinhasDoLog("Segredo").filter("[ERRO ]").isEmpty());
}

// A value in the stored form that this computer cannot decipher is never
// handed out as the secret (it would go to the outside party as the password):
// it reads as empty, with an ERRO line naming the column, and a save keeps it.
TEST_F(Segredos, ValorProtegidoQueNaoDecifraLeVazioENomeiaAColuna) {
    const QString propria = Pasta();
    const QString protegido = ProtegerSegredo("abc");
    QString alterado = protegido;
    // Position 10 lies past the five characters of the mark, and A and B swap so that the
    // character surely changes. The value keeps the stored form but no longer opens.
    alterado[10] = alterado[10] == 'A' ? 'B' : 'A';
    QTemporaryDir semChave, outraChave;
    struct Caso {
        const char* nome;
        QString pasta;
        QString valor;
        QString motivo;
    };
    // The program folder decides which key is used, so one sealing in another folder gives that
    // folder a key of its own. The value under test was sealed before the switch.
    PastaDoPrograma::Definir(outraChave.path());
    ProtegerSegredo("cria a outra chave");
    const Caso casos[] = {
        {"valor alterado", propria, alterado, "nao abre o valor"},
        {"chave de outra instalacao", outraChave.path(), protegido, "nao abre o valor"},
        {"computador sem a chave", semChave.path(), protegido, "falta o arquivo da chave"},
    };
    for (const Caso& c : casos) {
        PastaDoPrograma::Definir(c.pasta);  // the log goes to that folder too
        for (const QString& campo : {QStringLiteral("PIX_PSP_CONFIG.CLIENT_SECRET"), QStringLiteral("EMAILSENHA")}) {
            // Both columns of a case log to the same folder, so the count is taken afresh before
            // each read. Exactly one line may be added, although the form check and the save look
            // at the value too.
            const qsizetype antes = LinhasDoLog("Segredo").filter("[ERRO ]").size();
            EXPECT_EQ(LerSegredo(c.valor, campo), "") << c.nome;
            EXPECT_TRUE(EstaNaFormaGuardada(c.valor)) << c.nome;
            EXPECT_EQ(SegredoParaGravar(c.valor, campo), c.valor) << c.nome;
            const QStringList linhas = LinhasDoLog("Segredo").filter("[ERRO ]");
            ASSERT_EQ(linhas.size(), antes + 1) << c.nome;
            EXPECT_TRUE(linhas.last().contains("segredo nao decifrado | " + campo + ": lido como vazio"))
                << linhas.last().toStdString();
            EXPECT_TRUE(linhas.last().contains(c.motivo)) << linhas.last().toStdString();
            EXPECT_FALSE(linhas.last().contains("abc"));
        }
    }
    EXPECT_FALSE(QFile::exists(semChave.filePath("segredos.chave")));  // reading never makes a key
    PastaDoPrograma::Definir(propria);
    EXPECT_EQ(LerSegredo(protegido, "TOKEN"), "abc");
}

TEST_F(Segredos, ColunasDeSegredoConhecidas) {
    // The number is fixed here, so a column added to the list or taken from it has to be changed
    // in this line as well.
    EXPECT_EQ(ColunasDeSegredo().size(), 35);
    EXPECT_TRUE(EhColunaDeSegredo("vendas_parametros", "token"));
    EXPECT_TRUE(EhColunaDeSegredo("EMPRESA", "BASICTOKEN_BB"));
    // Only whole names count: IDTOKEN ends in the name of a listed column and is still no secret.
    EXPECT_FALSE(EhColunaDeSegredo("VENDAS_PARAMETROS", "IDTOKEN"));
    EXPECT_FALSE(EhColunaDeSegredo("EMPRESA", "CHAVE_PIX"));
}

TEST(Embaralhamento, IdaEVoltaEAcoesExatas) {
    const QString texto = QStringLiteral("Senha ção 123 ~!@");
    const QString embaralhado = Crypt("C", texto);
    // Two digits for the starting byte and two for each character: the 17 characters here give 36.
    EXPECT_EQ(embaralhado.size(), 2 + 2 * texto.size());
    EXPECT_EQ(embaralhado.left(2).toInt(nullptr, 16), EntradasDeCompilacao::InicioDoEmbaralhamento());
    EXPECT_EQ(embaralhado, embaralhado.toUpper());
    EXPECT_EQ(Crypt("D", embaralhado), texto);
    // Every character code the scramble can carry comes back.
    QString todos;
    // Codes 0 and 255 stay out, because a sum taken mod 255 can't tell them apart.
    for (int c = 1; c < 255; ++c) todos += QChar(c);
    EXPECT_EQ(Crypt("D", Crypt("C", todos)), todos);
    // An action other than exactly C or D gives an empty text and no exception.
    EXPECT_EQ(Crypt("c", texto), "");
    EXPECT_EQ(Crypt("d", embaralhado), "");
    EXPECT_EQ(Crypt("CD", texto), "");
    EXPECT_EQ(Crypt("C", ""), "");
    EXPECT_EQ(Crypt("D", embaralhado.left(2)), "");
    // Refused in turn: an odd number of digits, letters that aren't hexadecimal, and a blank that
    // a lenient number parse would skip.
    EXPECT_THROW(Crypt("D", "5A0"), EEmbaralhamento);
    EXPECT_THROW(Crypt("D", "5AZZ"), EEmbaralhamento);
    EXPECT_THROW(Crypt("D", "5A 1"), EEmbaralhamento);
}

TEST(Embaralhamento, ValorConhecidoComAChaveDeDesenvolvimento) {
    const QString chaveDev = LerTexto(ArquivoDaFonte("config/dev/embaralhamento.chave")).trimmed();
    // The expected text holds for the development key alone, so a build with another key skips the
    // test.
    if (EntradasDeCompilacao::ChaveDoEmbaralhamento() != chaveDev.toLatin1())
        GTEST_SKIP() << "construido com outra chave";
    // 0x5A, then ((b + 'a') mod 255) xor 'a' = 0xDA, ((0xDA + 'b') mod 255) xor 'r' = 0x4F.
    EXPECT_EQ(Crypt("C", "ab"), "5ADA4F");
    // Going back, 0x4F xor 'r' is 61, and 61 less the previous byte 0xDA (218) is -157; adding 255
    // gives 98, 'b'. Without that wrap the second letter would be lost.
    EXPECT_EQ(Crypt("D", "5ADA4F"), "ab");
}
