/*
 * Keeps the settings of the PIX institutions: it tells which fields each one uses and reads and
 * writes its row of PIX_PSP_CONFIG. The institution code is both a position in the name and hint
 * lists and the number tested in Campos and FaltaNaConfiguracao, so these must change together.
 * Carregar opens the secrets into a TCredenciaisPix. FaltaNaConfiguracao judges whether such a set
 * is complete enough to use, while Gravar asks RecusaAoGravar only whether it fits the table, so
 * an incomplete set can still be saved.
 */
#include "registers/PixPSP.h"

#include "core/data/ConsultasDados.h"
#include "core/data/Dados.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"

namespace {
const QStringList kSegredos = {QStringLiteral("CLIENT_SECRET"), QStringLiteral("ACCESS_TOKEN"),
                               QStringLiteral("DEVELOPER_KEY"), QStringLiteral("SENHA_PFX")};
// The longest charge expiry a shop may set (7 days).
constexpr int kExpiracaoMaxima = 7 * 24 * 3600;
}

// RecusaAoGravar refuses by this result and Gravar stores it, so what is checked and what is
// written come from one parse. Outer spaces are dropped: " 900 " gives 900 and "604800" passes,
// while "0", "604801" and "1.5" give nothing.
std::optional<int> TPixPSP::ExpiracaoDigitada(const QString& texto) {
    const QString t = texto.trimmed();
    if (t.isEmpty()) return 3600;
    bool ok = false;
    // toInt clears ok for letters, for decimals and for numbers too large for an int, so an
    // overflowing text is refused like a mistyped one.
    const int segundos = t.toInt(&ok);
    if (!ok || segundos < 1 || segundos > kExpiracaoMaxima) return std::nullopt;
    return segundos;
}

// Stops at the first problem: the expiry, then the fields in the order of the table below. How a
// secret is protected stays outside; Gravar passes in the function it also stores with, so the
// length measured is that of the protected text.
QString TPixPSP::RecusaAoGravar(const TCredenciaisPix& c, const std::function<QString(const QString&)>& protegido) {
    if (!ExpiracaoDigitada(c.expiracaoSeg))
        return QStringLiteral("A expiração da cobrança deve ser um número inteiro de segundos, de 1 a %1 (7 dias).")
            .arg(kExpiracaoMaxima);
    // What each column keeps; a secret is kept in its protected form, which is longer than what was typed.
    const struct {
        QString valor;
        const char* campo;
        int maximo;
        // Chooses the message. A secret's limit applies to its protected form, so quoting the
        // number would mislead someone counting typed characters.
        bool segredo;
    } campos[] = {{c.chavePix.trimmed(), "Chave PIX", 80, false},
                  {c.clientId.trimmed(), "Client ID", 250, false},
                  {protegido(c.clientSecret), "Client Secret", 750, true},
                  {protegido(c.accessToken), "Access Token", 750, true},
                  {protegido(c.developerKey), "Application Key", 400, true},
                  {c.arqPfx.trimmed(), "Arquivo PFX", 250, false},
                  {protegido(c.senhaPfx), "Senha do PFX", 200, true},
                  {c.arqCertificado.trimmed(), "Certificado", 250, false},
                  {c.arqChavePrivada.trimmed(), "Chave privada", 250, false}};
    for (const auto& f : campos) {
        // The limit itself is allowed: a Chave PIX of 80 characters passes, and one of 81 is
        // refused with the number 80 in the message.
        if (f.valor.size() <= f.maximo) continue;
        return f.segredo ? QStringLiteral("O campo %1 é longo demais para ser guardado.").arg(QString::fromUtf8(f.campo))
                         : QStringLiteral("O campo %1 é longo demais (até %2 caracteres).").arg(QString::fromUtf8(f.campo)).arg(f.maximo);
    }
    return {};
}

// A new institution goes at the end. One inserted in the middle would shift the codes after it,
// and rows already saved would belong to another name.
QStringList TPixPSP::Nomes() {
    return {QStringLiteral("Banco do Brasil"), QStringLiteral("GerenciaNet / Efí"), QStringLiteral("Santander"),
            QStringLiteral("Sicoob"), QStringLiteral("Bradesco"),
            QStringLiteral("PIX Estático (QR fixo, confirmação manual)"), QStringLiteral("Mercado Pago"),
            QStringLiteral("Itaú"), QStringLiteral("Sicredi"), QStringLiteral("Banco Inter"), QStringLiteral("C6 Bank"),
            QStringLiteral("Banrisul"), QStringLiteral("Ailos"), QStringLiteral("PagSeguro"), QStringLiteral("Cielo"),
            QStringLiteral("Shipay")};
}

// Gravar writes this text to DESCRICAO and to the log. A code outside 0 to 15 still gets one, such
// as "PSP 16", instead of reading past the list.
QString TPixPSP::NomePSP(int codigo) {
    static const QStringList nomes = {"BANCO DO BRASIL", "GERENCIANET/EFI", "SANTANDER", "SICOOB", "BRADESCO",
                                      "PIX ESTATICO", "MERCADO PAGO", "ITAU", "SICREDI", "BANCO INTER", "C6 BANK",
                                      "BANRISUL", "AILOS", "PAGSEGURO", "CIELO", "SHIPAY"};
    return codigo >= 0 && codigo < nomes.size() ? nomes[codigo] : QStringLiteral("PSP %1").arg(codigo);
}

// Starts from the defaults of TCamposPix and applies the exceptions by code. Code 0 adds the
// developer key and keeps the usual labels; code 5 is left with the key alone.
TCamposPix TPixPSP::Campos(int codigo) {
    TCamposPix c;
    c.chave = codigo != 15;
    c.cliente = codigo != 5 && codigo != 6;
    c.token = codigo == 3 || codigo == 6 || codigo == 13 || codigo == 15;
    c.developerKey = codigo == 0;
    c.certificado = codigo != 5 && codigo != 6 && codigo != 15;
    c.expiracao = codigo != 5;
    if (codigo == 2) {
        c.rotuloClientId = QStringLiteral("Client ID (Consumer Key):");
        c.rotuloSecret = QStringLiteral("Client Secret (Consumer Secret):");
    }
    if (codigo == 3) c.rotuloToken = QStringLiteral("Access Token (somente sandbox):");
    if (codigo == 13) c.rotuloToken = QStringLiteral("Token Pay (opcional):");
    // Only the labels change, not the fields behind them: the Secret Key is still kept in
    // clientSecret and the Access Key in accessToken, which is where FaltaNaConfiguracao looks for
    // them.
    if (codigo == 15) {
        c.rotuloSecret = QStringLiteral("Secret Key:");
        c.rotuloToken = QStringLiteral("Access Key:");
    }
    return c;
}

QString TPixPSP::Dica(int codigo) {
    static const QStringList dicas = {
        "Banco do Brasil: informe Client ID, Client Secret e a Application Key do portal do desenvolvedor do banco; "
        "um certificado (PFX ou PEM) liga a versão 2 da API com TLS mútuo.",
        "GerenciaNet/Efi: informe Client ID, Client Secret e o certificado .p12/.pfx gerado no painel da Efi (API Pix). "
        "Senha do PFX somente se o arquivo tiver senha.",
        "Santander: informe Client ID (Consumer Key), Client Secret (Consumer Secret) e o certificado emitido no portal "
        "do Santander (PFX ou PEM + chave privada).",
        "Sicoob: informe Client ID e o certificado digital (PFX ou PEM + chave privada). Em homologacao pode ser usado o "
        "Access Token (token sandbox).",
        "Bradesco: informe Client ID, Client Secret e o certificado digital (PFX ou PEM + chave privada).",
        "PIX Estatico: informe apenas a Chave PIX da conta recebedora. O QR Code e fixo e a confirmacao do recebimento e "
        "feita manualmente pelo operador no caixa.",
        "Mercado Pago: informe o Access Token de PRODUCAO da conta (Suas integracoes > Credenciais). A Chave PIX e "
        "opcional. ATENCAO: o Mercado Pago so gera PIX em Producao - em homologacao/teste a cobranca nao e criada. "
        "Mantenha o Ambiente como \"Producao\".",
        "Itau: Client ID, Client Secret e certificado digital (PFX ou PEM + chave privada) do portal do desenvolvedor "
        "Itau.",
        "Sicredi: Client ID, Client Secret e certificado digital emitidos no portal de APIs do Sicredi.",
        "Banco Inter: Client ID, Client Secret e certificado (.crt/.key) gerados no Internet Banking (Aplicacoes).",
        "C6 Bank: Client ID, Client Secret e certificado digital (mTLS obrigatorio).",
        "Banrisul: Client ID, Client Secret e certificado digital conforme portal de APIs do Banrisul.",
        "Ailos: Client ID, Client Secret e certificado digital do portal de desenvolvedores Ailos.",
        "PagSeguro (PagBank): Client ID e Client Secret (OAuth2). Token Pay e opcional. Certificado se exigido.",
        "Cielo: Client ID e Client Secret da API Pix Cielo. Certificado se exigido pelo ambiente.",
        "Shipay: Client ID, Secret Key e Access Key do painel Shipay. Nao utiliza chave PIX nem certificado.",
    };
    QString d = codigo >= 0 && codigo < dicas.size()
                    ? dicas[codigo]
                    : QStringLiteral("Preencha as credenciais fornecidas pelo PSP. Campos nao utilizados pelo PSP podem "
                                     "ficar em branco.");
    // The key is optional for code 6 and unused by code 15, which agrees with the key test at the
    // end of FaltaNaConfiguracao.
    if (codigo != 6 && codigo != 15) d += QStringLiteral("\nA Chave PIX e a chave cadastrada na conta recebedora.");
    return d;
}

// Returns the first thing missing, in the order of the tests. Codes 5, 6 and 15 come before the
// general rules so that the message can use the institution's own terms. A field holding only
// spaces counts as missing.
QString TPixPSP::FaltaNaConfiguracao(const TCredenciaisPix& c) {
    const TCamposPix campos = Campos(c.codigo);
    const auto vazio = [](const QString& s) { return s.trimmed().isEmpty(); };
    if (c.codigo == 5 && vazio(c.chavePix)) return QStringLiteral("Informe a Chave PIX da conta recebedora.");
    if (c.codigo == 6 && vazio(c.accessToken)) return QStringLiteral("Informe o Access Token da conta do Mercado Pago.");
    if (c.codigo == 15 && (vazio(c.clientId) || vazio(c.clientSecret) || vazio(c.accessToken)))
        return QStringLiteral("Informe Client ID, Secret Key e Access Key da Shipay.");
    if (campos.cliente && c.codigo != 15 && vazio(c.clientId)) return QStringLiteral("Informe o Client ID.");
    // Code 3 may go without a secret, since its hint asks for the Client ID and a certificate:
    // with an ID and a key it passes.
    if (campos.cliente && c.codigo != 3 && c.codigo != 15 && vazio(c.clientSecret))
        return QStringLiteral("Informe o Client Secret.");
    if (campos.chave && c.codigo != 6 && vazio(c.chavePix)) return QStringLiteral("Informe a Chave PIX.");
    return {};
}

// An institution without a row still gives a filled structure: blank fields, an expiry of 3600
// and, for the static PIX, the company's key.
TCredenciaisPix TPixPSP::Carregar(int codigo) {
    TCredenciaisPix c;
    c.codigo = codigo;
    TConsulta q(m_dados.Conexao, QStringLiteral("select CHAVE_PIX, CLIENT_ID, CLIENT_SECRET, ACCESS_TOKEN, DEVELOPER_KEY, "
                                                "ARQ_PFX, SENHA_PFX, ARQ_CERTIFICADO, ARQ_CHAVE_PRIVADA, EXPIRACAO_SEG "
                                                "from PIX_PSP_CONFIG where CODIGO = :C"));
    q.Param(QStringLiteral("C")) = codigo;
    q.Abrir();
    if (q.Vazia()) {
        c.chavePix = ChaveDaEmpresa(codigo, c.chavePix);
        return c;
    }
    // Both helpers read by position, so the numbers below follow the column order of the select. A
    // column added in the middle would shift the fields after it.
    const auto texto = [&](int i) { return q.Campo(i).ComoTexto(); };
    const auto segredo = [&](int i, const QString& coluna) {
        return ConsultasDe(m_dados).Segredos.Ler(texto(i), QStringLiteral("PIX_PSP_CONFIG.") + coluna);
    };
    c.chavePix = texto(0);
    c.clientId = texto(1);
    c.clientSecret = segredo(2, QStringLiteral("CLIENT_SECRET"));
    c.accessToken = segredo(3, QStringLiteral("ACCESS_TOKEN"));
    c.developerKey = segredo(4, QStringLiteral("DEVELOPER_KEY"));
    c.arqPfx = texto(5);
    c.senhaPfx = segredo(6, QStringLiteral("SENHA_PFX"));
    c.arqCertificado = texto(7);
    c.arqChavePrivada = texto(8);
    // A null expiry reads as 3600, the same value ExpiracaoDigitada gives a blank one.
    c.expiracaoSeg = q.Campo(9).EhNulo() ? QStringLiteral("3600") : texto(9);
    // Comes after the row is read, because for the static PIX the company's key replaces the one
    // just loaded.
    c.chavePix = ChaveDaEmpresa(codigo, c.chavePix);
    return c;
}

// The static PIX prints the company's own key (EMPRESA.CHAVE_PIX): that key,
// when the company has one, is the one shown and edited.
QString TPixPSP::ChaveDaEmpresa(int codigo, const QString& daLinha) {
    if (codigo != kPixEstatico) return daLinha;
    TConsulta q(m_dados.Conexao, QStringLiteral("select CHAVE_PIX from EMPRESA where CODIGO = :E"));
    q.Param(QStringLiteral("E")) = m_dados.idEmpresa;
    q.Abrir();
    // A missing company row and a key of spaces both count as no key, and the institution row's
    // own key is then returned.
    const QString daEmpresa = q.Vazia() ? QString() : q.Campo(0).ComoTexto().trimmed();
    return daEmpresa.isEmpty() ? daLinha : daEmpresa;
}

// Throws the refusal text before any transaction opens. After that the institution row and, for
// the static PIX, the company row are written together or not at all.
void TPixPSP::Gravar(const TCredenciaisPix& c) {
    const TSegredos& s = ConsultasDe(m_dados).Segredos;
    // An empty secret becomes null, not the protected form of an empty text. Secrets are kept
    // exactly as typed, spaces included, whereas ouNulo trims the plain fields and turns blanks
    // into null.
    const auto protegido = [&](const QString& t) { return t.isEmpty() ? QVariant() : QVariant(s.Proteger(t)); };
    const auto ouNulo = [](const QString& t) { return t.trimmed().isEmpty() ? QVariant() : QVariant(t.trimmed()); };
    // A null from protegido becomes an empty string here, so an unset secret has length zero and
    // passes.
    if (const QString recusa = RecusaAoGravar(c, [&](const QString& t) { return protegido(t).toString(); }); !recusa.isEmpty())
        throw Excecao(recusa);
    TTransacao tr(m_dados.Conexao);
    tr.Iniciar();
    try {
        // Matching on CODIGO keeps one row per institution, and a second save overwrites the
        // first. The listed columns are all written, so the caller must pass the full set: a field
        // left blank erases what was stored.
        TConsulta q(m_dados.Conexao,
                    QStringLiteral("update or insert into PIX_PSP_CONFIG (CODIGO, DESCRICAO, CHAVE_PIX, CLIENT_ID, "
                                   "CLIENT_SECRET, ACCESS_TOKEN, DEVELOPER_KEY, ARQ_PFX, SENHA_PFX, ARQ_CERTIFICADO, "
                                   "ARQ_CHAVE_PRIVADA, EXPIRACAO_SEG) values (:C, :D, :K, :ID, :SEC, :TOK, :DEV, :PFX, "
                                   ":SPFX, :CERT, :CHV, :EXP) matching (CODIGO)"),
                    &tr);
        q.Param(QStringLiteral("C")) = c.codigo;
        q.Param(QStringLiteral("D")) = NomePSP(c.codigo);
        q.Param(QStringLiteral("K")) = ouNulo(c.chavePix);
        q.Param(QStringLiteral("ID")) = ouNulo(c.clientId);
        q.Param(QStringLiteral("SEC")) = protegido(c.clientSecret);
        q.Param(QStringLiteral("TOK")) = protegido(c.accessToken);
        q.Param(QStringLiteral("DEV")) = protegido(c.developerKey);
        q.Param(QStringLiteral("PFX")) = ouNulo(c.arqPfx);
        q.Param(QStringLiteral("SPFX")) = protegido(c.senhaPfx);
        q.Param(QStringLiteral("CERT")) = ouNulo(c.arqCertificado);
        q.Param(QStringLiteral("CHV")) = ouNulo(c.arqChavePrivada);
        // The optional holds a value here, because RecusaAoGravar has already refused the texts
        // that give none.
        q.Param(QStringLiteral("EXP")) = *ExpiracaoDigitada(c.expiracaoSeg);
        q.Executar();
        // ChaveDaEmpresa prefers the company's copy when reading, so saving only the institution
        // row would leave the old key on screen. A cleared key is stored here as empty text, which
        // that method treats as no key.
        if (c.codigo == kPixEstatico) {
            TConsulta e(m_dados.Conexao, QStringLiteral("update EMPRESA set CHAVE_PIX = :CHAVE where CODIGO = :EMP"), &tr);
            e.Param(QStringLiteral("CHAVE")) = c.chavePix.trimmed();
            e.Param(QStringLiteral("EMP")) = m_dados.idEmpresa;
            e.Executar();
        }
        tr.Commit();
    } catch (...) {
        DesfazerEmSilencio(tr);
        throw;
    }
    // Reached only after the commit, and given the institution's name without any credential.
    LogInfo(QStringLiteral("Configuracao"), QStringLiteral("credenciais pix gravadas"), NomePSP(c.codigo));
}
