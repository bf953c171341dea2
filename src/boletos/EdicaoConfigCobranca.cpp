/*
 * Reads a company's charging settings into an editable structure and writes them back once they
 * pass validation. LerEdicaoConfigCobranca does not hand out the stored secrets: it gives flags
 * saying that they exist, or a mask. GravarConfigCobranca works on a copy of what was edited, runs
 * the checks, protects the retyped secrets and only then writes, inside one GravarAtomico call.
 * There the main row goes first and the secrets follow as separate updates, so a secret left blank
 * keeps its stored value.
 */
#include "boletos/EdicaoConfigCobranca.h"

#include "boletos/RegrasBoleto.h"
#include "core/data/Dados.h"
#include "core/data/Segredos.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/db/Consulta.h"
#include "platform/fiscal/boleto/ApiBanco.h"
#include "platform/fiscal/boleto/BancosBoleto.h"
#include "platform/fiscal/boleto/Cnab.h"
#include "platform/fiscal/boleto/FichaBoleto.h"

#include <QDir>
#include <QFileInfo>

namespace {
// Creates the folder with any missing parents. The result of mkpath is not consulted; the
// existence test afterwards decides, and an empty string means that the folder could not be made.
QString NaPastaDoPrograma(const QString& sub) {
    const QString p = QDir(PastaDoPrograma::Caminho()).filePath(sub);
    QDir().mkpath(p);
    return QDir(p).exists() ? p : QString();
}

// Empty text passes, so callers decide for themselves what empty means. The plain '0' to '9' range
// refuses digits of other scripts, which QChar::isDigit would accept.
bool SoDigitosAscii(const QString& t) {
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}
}  // namespace

// Returns suggested settings marked Nova when the company has no row. In that case the call also
// creates the three Boleto folders on disk, although nothing goes to the database until
// GravarConfigCobranca runs.
TEdicaoConfigCobranca LerEdicaoConfigCobranca(TDados& d) {
    TEdicaoConfigCobranca e;
    // The indexes used below follow the order of this list, so new columns belong at its end.
    TConsulta q(d.Conexao, QStringLiteral(
        "SELECT TIPOCOBRANCA, CODBANCO, AGENCIA, AGENCIAD, CONTA, CONTADIG, CODCEDENTE, CONVENIO, CARTEIRA, MODALIDADE, ESPECIEDOC, "
        "COBACEITE, LOCALPAGTO, INSTRUCAO1, INSTRUCAO2, CNAB, DIRENVIA, DIRRECEBE, DIRRECEBEBKP, NUMERO_BOLETO, FORMA_REGISTRO, "
        "WS_CLIENT_ID, WS_KEY_USER, WS_ARQ_CRT, WS_ARQ_PFX, WS_CLIENT_SECRET, COALESCE(PERC_MULTA, 0), COALESCE(PERC_JUROS_MES, 0), "
        "COALESCE(DIAS_PROTESTO, 0), COALESCE(WS_AMBIENTE, 0), WS_SENHA_PFX, WS_ARQ_KEY, WS_SCOPE, COALESCE(LAYOUT_IMPRESSAO, 0), "
        "PIX_INDICADOR, COALESCE(PIX_TIPO_CHAVE, 0), PIX_CHAVE, COBMOEDA, WS_VERSAO_DF FROM CBR_CONFIG WHERE ID_EMPRESA = :E"));
    q.Param(QStringLiteral("E")) = d.idEmpresa;
    q.Abrir();
    if (q.Vazia()) {
        e.Nova = true;
        e.DirEnvia = NaPastaDoPrograma(QStringLiteral("Boleto/Remessa"));
        e.DirRecebe = NaPastaDoPrograma(QStringLiteral("Boleto/Retorno"));
        e.DirRecebeBkp = NaPastaDoPrograma(QStringLiteral("Boleto/Backup"));
        e.LocalPagamento = QStringLiteral("PAGAR EM QUALQUER BANCO OU NAS CASAS LOTERICAS");
        return e;
    }
    const auto t = [&](int i) { return q.Campo(i).ComoTexto().trimmed(); };
    e.TipoCobranca = t(0);
    e.CodBanco = q.Campo(1).ComoInteiro();
    e.Agencia = q.Campo(2).EhNulo() ? QString() : t(2);
    e.AgenciaDigito = t(3);
    e.Conta = t(4);
    e.ContaDigito = t(5);
    e.CodCedente = t(6);
    e.Convenio = t(7);
    e.Carteira = t(8);
    e.Modalidade = t(9);
    e.EspecieDoc = t(10);
    e.Aceite = t(11);
    e.LocalPagamento = t(12);
    e.Instrucao1 = t(13);
    e.Instrucao2 = t(14);
    // An empty layout needs a default here because GravarConfigCobranca accepts only the two exact
    // names.
    e.Cnab = t(15).isEmpty() ? QStringLiteral("CNAB 240") : t(15);
    e.DirEnvia = t(16);
    e.DirRecebe = t(17);
    e.DirRecebeBkp = t(18);
    e.NumeroBoleto = q.Campo(19).ComoInteiro();
    e.FormaRegistro = t(20).isEmpty() ? QStringLiteral("C") : t(20);
    e.ClientId = t(21);
    // The eight asterisks only show that a key is stored. They also let the credentials check on
    // saving see a non-empty key, and they are never written, because the main statement leaves
    // WS_KEY_USER out.
    e.KeyUser = t(22).isEmpty() ? QString() : QStringLiteral("********");
    e.ArqCrt = t(23);
    e.ArqPfx = t(24);
    e.TemClientSecret = !t(25).isEmpty();
    // Turned into text for editing; Percentual parses it again on saving.
    e.Multa = FormatarValorDigitado(q.Campo(26).ComoDecimal());
    e.JurosMes = FormatarValorDigitado(q.Campo(27).ComoDecimal());
    e.DiasProtesto = QString::number(q.Campo(28).ComoInteiro());
    // Anything but 1 becomes 0, since saving refuses other values.
    e.Ambiente = q.Campo(29).ComoInteiro() == 1 ? 1 : 0;
    e.TemSenhaPfx = !t(30).isEmpty();
    e.ArqKey = t(31);
    e.Scope = t(32);
    const int layout = q.Campo(33).ComoInteiro();
    // Uses the same upper limit as the check on saving, so an out-of-range stored layout opens as
    // 0 and can be saved again.
    e.LayoutImpressao = layout >= 0 && layout <= boleto::kUltimoLayoutBoleto ? layout : 0;
    e.Pix = t(34) == QLatin1String("S");
    const int tipoChave = q.Campo(35).ComoInteiro();
    e.PixTipoChave = tipoChave >= 0 && tipoChave <= 5 ? tipoChave : 0;
    e.PixChave = t(36);
    e.Moeda = t(37);
    e.VersaoApi = t(38);
    return e;
}

namespace {
// A percent as typed (comma or point, empty is 0): 0 to 100 with at most two
// decimals, or the rules refuse it naming the field.
Decimal Percentual(const QString& texto, const char* campo) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return Decimal(0, 2);
    const std::optional<Decimal> v = LerValorDigitado(t);
    // Both limits are included. Comparing with the rounded value refuses extra decimals instead of
    // silently rounding them: 2.50 equals its rounding and passes, while 2.555 does not. Text that
    // cannot be read as a number gives no value and is refused too.
    if (!v || *v < Decimal() || *v > Decimal(100, 0) || !(v->Arredondado(2) == *v))
        throw Excecao(QString::fromUtf8(campo) + QString::fromUtf8(" é um percentual de 0 a 100, com até duas casas decimais."));
    return v->Arredondado(2);
}

// The interface's secrets as retyped, each stored protected; an empty one
// keeps the stored value. Checked before anything is written.
struct TSegredosNovos {
    QString ClientSecret, KeyUser, SenhaPfx;
};

TSegredosNovos ConferirSegredos(const TEdicaoConfigCobranca& e) {
    // The PFX password is taken exactly as typed, outer spaces included, while the other two are
    // trimmed.
    TSegredosNovos s{e.NovoClientSecret.trimmed(), e.NovaKeyUser.trimmed(), e.NovaSenhaPfx};
    // The protected form is about twice as long: the columns hold 500 and 200.
    if (s.ClientSecret.toUtf8().size() > 200 || s.KeyUser.toUtf8().size() > 200)
        throw Excecao(QString::fromUtf8("O Client Secret e a Key User têm até 200 caracteres."));
    // The size is counted in UTF-8 bytes, so an accented letter such as "ç" takes two of the 60.
    if (s.SenhaPfx.toUtf8().size() > 60) throw Excecao(QString::fromUtf8("A senha do PFX tem até 60 caracteres."));
    return s;
}

// The PFX certificate is optional, but once a path is given the file must exist at the time of
// saving and a password must be either already stored or typed now.
void ConferirCertificadoPfx(const TEdicaoConfigCobranca& e) {
    const QString pfx = e.ArqPfx.trimmed();
    if (pfx.isEmpty()) return;
    if (pfx.size() > 255) throw Excecao(QString::fromUtf8("O caminho do certificado PFX passa de 255 caracteres."));
    // A folder at that path is refused as well, since isFile is true only for files.
    if (!QFileInfo(pfx).isFile())
        throw Excecao(QString::fromUtf8("O certificado PFX não foi encontrado:\r\n") + pfx);
    if (!e.TemSenhaPfx && e.NovaSenhaPfx.isEmpty())
        throw Excecao(QString::fromUtf8("Informe a senha do certificado PFX."));
}

// The client certificate and its private key, when given, are files that exist.
void ConferirCertificadoPem(const TEdicaoConfigCobranca& e) {
    const struct {
        QString caminho;
        const char *nome, *faltando;
    } arquivos[] = {{e.ArqCrt.trimmed(), "O certificado público", "O certificado público não foi encontrado:\r\n"},
                    {e.ArqKey.trimmed(), "A chave privada", "A chave privada não foi encontrada:\r\n"}};
    for (const auto& a : arquivos) {
        // Each of the two is optional on its own: giving one does not demand the other here.
        if (a.caminho.isEmpty()) continue;
        if (a.caminho.size() > 255) throw Excecao(QString::fromUtf8(a.nome) + QString::fromUtf8(": o caminho passa de 255 caracteres."));
        if (!QFileInfo(a.caminho).isFile()) throw Excecao(QString::fromUtf8(a.faltando) + a.caminho);
    }
}

// The slip's texts and the backup folder, each refused by name when it does
// not fit its column (cutting them would print or keep something else).
void ConferirTextosDoBoleto(const TEdicaoConfigCobranca& e) {
    // `valor` refers to the fields of `e` without copying them, which holds because the table
    // lives no longer than this call. The sizes are compared after trimming, the same form that is
    // written.
    const struct {
        const QString& valor;
        int tamanho;
        const char* mensagem;
    } campos[] = {
        {e.EspecieDoc, 3, "A espécie do documento tem até 3 caracteres (vazia, sai DM)."},
        {e.Moeda, 10, "A moeda tem até 10 caracteres."},
        {e.Aceite, 10, "O aceite tem até 10 caracteres (começando por S, o boleto sai aceito)."},
        {e.VersaoApi, 10, "A versão da API tem até 10 caracteres (vazia, a versão padrão do banco)."},
        {e.DirRecebeBkp, 300, "O diretório de backup do recebimento passa de 300 caracteres."},
    };
    for (const auto& c : campos)
        if (c.valor.trimmed().size() > c.tamanho) throw Excecao(QString::fromUtf8(c.mensagem));
}

// Replaces one secret column of the company's row; an empty value means that nothing was retyped
// and leaves the column alone. It is a plain UPDATE, so the row must exist already. A column name
// cannot be a query parameter, hence the text substitution: `coluna` must stay a literal from the
// code, never user input.
void GravarSegredo(TDados& d, const char* coluna, const QString& protegido) {
    if (protegido.isEmpty()) return;
    TConsulta s(d.Conexao, QStringLiteral("UPDATE CBR_CONFIG SET %1 = :S WHERE ID_EMPRESA = :E").arg(QLatin1String(coluna)));
    s.Param(QStringLiteral("S")) = protegido;
    s.Param(QStringLiteral("E")) = d.idEmpresa;
    s.Executar();
}
}  // namespace

// Validates and stores the settings. The checks and the protection of secrets come before the
// first write, so an exception from any of them leaves the stored row as it was. The copy is
// needed because the registration form, key and bank number are adjusted on the way, and the
// caller's structure must not change.
void GravarConfigCobranca(TDados& d, const TEdicaoConfigCobranca& entrada) {
    TEdicaoConfigCobranca e = entrada;
    // Must come before the comparisons with "A" below, which take the form as it stands.
    if (e.FormaRegistro.trimmed().isEmpty()) e.FormaRegistro = QStringLiteral("C");
    const QString tipo = e.TipoCobranca.trimmed();
    const boleto::TBancoConhecido* banco = boleto::BancoPorTipo(tipo);
    // An empty type and "cobNenhum" may be saved without a bank, so `banco` can still be null from
    // here on and each later use tests it first.
    if (!tipo.isEmpty() && tipo != QLatin1String("cobNenhum") && !banco)
        throw Excecao(QString::fromUtf8("Este tipo de cobrança ainda não tem o banco implementado no componente de boletos: o boleto "
                                        "sairia sem como ser pago.\r\nEscolha o tipo pelo número do banco (para o Sisprime, o 084, "
                                        "por CNAB)."));
    if (regras_boleto::BancoSoRegistraPelaApi(tipo) && e.FormaRegistro != QLatin1String("A"))
        throw Excecao(QString::fromUtf8("Este banco só registra boleto pela API.\r\nNa aba Registro Online / PIX, escolha a Forma de "
                                        "registro \"API - Registro Online\"."));
    const TSegredosNovos novos = ConferirSegredos(e);
    // A key typed now takes the place of the mask or blank from loading, so that the credentials
    // check below judges the new one.
    if (!novos.KeyUser.isEmpty()) e.KeyUser = novos.KeyUser;
    if (e.FormaRegistro == QLatin1String("A")) {
        // Banco do Brasil's own type is the file's; its API is another type.
        if (!banco || banco->Numero == 1)
            throw Excecao(QString::fromUtf8("O banco selecionado não possui registro online via API no ACBr.\r\nSelecione uma "
                                            "instituição marcada com [CNAB+API] ou utilize a forma CNAB."));
        // An interface the bank has but this system does not speak would take
        // the configuration and then fail every boleto.
        if (!boleto::ApiDoBancoDisponivel(tipo)) throw Excecao(regras_boleto::MensagemSemApiNoSistema(tipo));
        if (!regras_boleto::CredenciaisInformadas(tipo, e.ClientId, e.KeyUser, e.ArqCrt, e.ArqPfx))
            throw Excecao(regras_boleto::MensagemFaltamCredenciais(tipo));
    }
    // Bad input is refused before anything is written.
    if (!SoDigitosAscii(e.Agencia.trimmed()) || e.Agencia.trimmed().size() > 4)
        throw Excecao(QString::fromUtf8("A agência tem até 4 dígitos."));
    if (e.Ambiente != 0 && e.Ambiente != 1) throw Excecao(QString::fromUtf8("O ambiente é Produção ou Homologação."));
    ConferirCertificadoPfx(e);
    ConferirCertificadoPem(e);
    if (e.LayoutImpressao < 0 || e.LayoutImpressao > boleto::kUltimoLayoutBoleto)
        throw Excecao(QString::fromUtf8("O layout de impressão vai de 0 (Padrão) a 10 (Carnê A5)."));
    if (e.PixTipoChave < 0 || e.PixTipoChave > 5)
        throw Excecao(QString::fromUtf8("O tipo da chave PIX é Nenhuma, E-mail, CPF, CNPJ, Celular ou Aleatória."));
    // The key is demanded only when a type is chosen; with type 0 it may be empty.
    if (e.PixTipoChave > 0 && e.PixChave.trimmed().isEmpty()) throw Excecao(QString::fromUtf8("Informe a chave PIX do tipo escolhido."));
    // The upper limit also keeps the number within a 32-bit int.
    if (e.NumeroBoleto < 0 || e.NumeroBoleto > 999999999)
        throw Excecao(QString::fromUtf8("A numeração inicial vai de 0 a 999.999.999."));
    // Compared untrimmed because the value is written just as it is.
    if (e.Cnab != QLatin1String("CNAB 240") && e.Cnab != QLatin1String("CNAB 400"))
        throw Excecao(QString::fromUtf8("O layout é CNAB 240 ou CNAB 400."));
    // Matters only when charging by file: a bank without a 400 remittance can still be saved with
    // "CNAB 400" if it registers online.
    if (banco && e.FormaRegistro != QLatin1String("A") && e.Cnab == QLatin1String("CNAB 400") && !boleto::Remessa400DoBanco(banco->Numero))
        throw Excecao(boleto::MensagemSemRemessa400(banco->Numero));
    const Decimal multa = Percentual(e.Multa, "A multa"), juros = Percentual(e.JurosMes, "Os juros ao mês");
    const QString dias = e.DiasProtesto.trimmed();
    // Two digits at most give the range 0 to 99 without converting; "007" is refused for its
    // length, and empty is stored as 0.
    if (!dias.isEmpty() && (!SoDigitosAscii(dias) || dias.size() > 2))
        throw Excecao(QString::fromUtf8("O protesto é de 0 a 99 dias corridos após o vencimento."));
    ConferirTextosDoBoleto(e);
    // Measures the trimmed text, since that is what gets stored. These fields are refused rather
    // than cut, because a shortened account, agreement or PIX key would be a different one.
    const auto longo = [](const QString& v, int n) { return v.trimmed().size() > n; };
    if (longo(e.Conta, 15) || longo(e.Modalidade, 15) || longo(e.CodCedente, 20) || longo(e.Convenio, 15) || longo(e.Carteira, 15) || longo(e.DirEnvia, 300) || longo(e.Scope, 500) || longo(e.PixChave, 100) ||
        longo(e.DirRecebe, 300) || longo(e.LocalPagamento, 100) || longo(e.Instrucao1, 300) || longo(e.Instrucao2, 300))
        throw Excecao(QString::fromUtf8("Um dos campos passa do tamanho que cabe na configuração."));
    // A known bank overrides whatever code was edited, keeping CODBANCO in step with the charging
    // type; without one, the edited code stays.
    if (banco) e.CodBanco = banco->Numero;
    // Empty must stay empty instead of being protected, because GravarSegredo reads an empty value
    // as "keep the stored one".
    const auto proteger = [&](const QString& v) { return v.isEmpty() ? QString() : ProtegerSegredoNoBanco(d.Conexao, v); };
    const QString segredo = proteger(novos.ClientSecret), chave = proteger(novos.KeyUser), senhaPfx = proteger(novos.SenhaPfx);
    d.GravarAtomico(QStringLiteral("configuracao da cobranca"), [&] {
        // MATCHING on ID_EMPRESA updates the company's row if there is one and inserts it
        // otherwise, so the first save and later ones share this path. The three secret columns
        // are left out on purpose: listing them would overwrite stored secrets with blanks.
        // Parameters are bound by name, so their order below is free.
        TConsulta q(d.Conexao, QStringLiteral(
            "UPDATE OR INSERT INTO CBR_CONFIG (ID_EMPRESA, TIPOCOBRANCA, CODBANCO, AGENCIA, AGENCIAD, CONTA, CONTADIG, CODCEDENTE, "
            "CONVENIO, CARTEIRA, MODALIDADE, ESPECIEDOC, COBACEITE, LOCALPAGTO, INSTRUCAO1, INSTRUCAO2, CNAB, DIRENVIA, DIRRECEBE, "
            "DIRRECEBEBKP, NUMERO_BOLETO, FORMA_REGISTRO, WS_CLIENT_ID, WS_ARQ_CRT, WS_ARQ_PFX, PERC_MULTA, PERC_JUROS_MES, DIAS_PROTESTO, "
            "WS_AMBIENTE, WS_ARQ_KEY, WS_SCOPE, LAYOUT_IMPRESSAO, PIX_INDICADOR, PIX_TIPO_CHAVE, PIX_CHAVE, COBMOEDA, WS_VERSAO_DF) "
            "VALUES (:E, :TIPO, :BANCO, :AG, :AGD, :CONTA, :CONTAD, :CED, :CONV, :CART, :MOD, :ESP, :ACE, :LOCAL, :I1, :I2, :CNAB, "
            ":ENVIA, :RECEBE, :BKP, :NUM, :FORMA, :CID, :CRT, :PFX, :MULTA, :JUROS, :DIAS, :AMB, :KEY, :SCOPE, :LAYOUT, :PIX, :PIXT, "
            ":PIXC, :MOEDA, :VERSAO) "
            "MATCHING (ID_EMPRESA)"));
        q.Param(QStringLiteral("KEY")) = e.ArqKey.trimmed();
        q.Param(QStringLiteral("SCOPE")) = e.Scope.trimmed();
        q.Param(QStringLiteral("LAYOUT")) = e.LayoutImpressao;
        // Both readers take exactly "S" as enabled.
        q.Param(QStringLiteral("PIX")) = e.Pix ? QStringLiteral("S") : QStringLiteral("N");
        q.Param(QStringLiteral("PIXT")) = e.PixTipoChave;
        q.Param(QStringLiteral("PIXC")) = e.PixChave.trimmed();
        // Decimal is not a type QVariant has a constructor for, so it has to be wrapped
        // explicitly.
        q.Param(QStringLiteral("MULTA")) = QVariant::fromValue(multa);
        q.Param(QStringLiteral("JUROS")) = QVariant::fromValue(juros);
        q.Param(QStringLiteral("DIAS")) = dias.isEmpty() ? 0 : dias.toInt();
        q.Param(QStringLiteral("AMB")) = e.Ambiente;
        q.Param(QStringLiteral("E")) = d.idEmpresa;
        q.Param(QStringLiteral("TIPO")) = tipo;
        q.Param(QStringLiteral("BANCO")) = e.CodBanco;
        // Stored as a number, so leading zeros are not kept: "0012" goes in as 12. Empty is
        // written as null, which both readers turn back into empty text.
        q.Param(QStringLiteral("AG")) = e.Agencia.trimmed().isEmpty() ? QVariant() : QVariant(e.Agencia.trimmed().toInt());
        // The check digits, unlike the account itself, are cut to fit: at most 10 characters here
        // and a single one for the account.
        q.Param(QStringLiteral("AGD")) = e.AgenciaDigito.trimmed().left(10);
        q.Param(QStringLiteral("CONTA")) = e.Conta.trimmed();
        q.Param(QStringLiteral("CONTAD")) = e.ContaDigito.trimmed().left(1);
        q.Param(QStringLiteral("CED")) = e.CodCedente.trimmed();
        q.Param(QStringLiteral("CONV")) = e.Convenio.trimmed();
        q.Param(QStringLiteral("CART")) = e.Carteira.trimmed();
        q.Param(QStringLiteral("MOD")) = e.Modalidade.trimmed().left(15);
        q.Param(QStringLiteral("ESP")) = e.EspecieDoc.trimmed();
        q.Param(QStringLiteral("MOEDA")) = e.Moeda.trimmed();
        q.Param(QStringLiteral("ACE")) = e.Aceite.trimmed();
        q.Param(QStringLiteral("VERSAO")) = e.VersaoApi.trimmed();
        q.Param(QStringLiteral("LOCAL")) = e.LocalPagamento.trimmed();
        q.Param(QStringLiteral("I1")) = e.Instrucao1.trimmed();
        q.Param(QStringLiteral("I2")) = e.Instrucao2.trimmed();
        q.Param(QStringLiteral("CNAB")) = e.Cnab;
        q.Param(QStringLiteral("ENVIA")) = e.DirEnvia.trimmed();
        q.Param(QStringLiteral("RECEBE")) = e.DirRecebe.trimmed();
        q.Param(QStringLiteral("BKP")) = e.DirRecebeBkp.trimmed();
        q.Param(QStringLiteral("NUM")) = e.NumeroBoleto;
        q.Param(QStringLiteral("FORMA")) = e.FormaRegistro;
        q.Param(QStringLiteral("CID")) = e.ClientId.trimmed().left(500);
        q.Param(QStringLiteral("CRT")) = e.ArqCrt.trimmed().left(255);
        q.Param(QStringLiteral("PFX")) = e.ArqPfx.trimmed().left(255);
        q.Executar();
        // Must follow the main statement: on a first save the row does not exist before it, and
        // these updates would match nothing.
        GravarSegredo(d, "WS_CLIENT_SECRET", segredo);
        GravarSegredo(d, "WS_KEY_USER", chave);
        GravarSegredo(d, "WS_SENHA_PFX", senhaPfx);
    });
}
