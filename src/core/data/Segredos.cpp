#include "core/data/Segredos.h"

#include "core/data/Embaralhamento.h"
#include "core/log/Log.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/crypto/Cifra.h"
#include "platform/crypto/Resumo.h"
#include "platform/db/Consulta.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

namespace {
const QString Marca = QStringLiteral("$AR1$");
constexpr int TamanhoChave = 32;
constexpr int TamanhoNonce = 12;
constexpr int TamanhoTag = 16;

// The key of the file, or nothing when there is no file yet. A file that holds
// anything but a key raises: replacing it would lose every stored secret.
std::optional<QByteArray> LerChave(const QString& caminho) {
    QFile f(caminho);
    if (!f.exists()) return std::nullopt;
    if (!f.open(QIODevice::ReadOnly))
        throw ESegredo(QStringLiteral("Não foi possível ler a chave dos segredos em %1.").arg(caminho));
    QByteArray hex = f.readAll().trimmed();
    const QByteArray chave = QByteArray::fromHex(hex);
    ZerarMemoria(hex);
    if (chave.size() != TamanhoChave)
        throw ESegredo(QStringLiteral("A chave dos segredos em %1 está danificada.").arg(caminho));
    if ((QFileInfo(caminho).permissions() & (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup |
                                             QFile::WriteOther)) != 0) {
        ::chmod(QFile::encodeName(caminho).constData(), 0600);
        LogAviso(QStringLiteral("Segredo"), QStringLiteral("chave com acesso aberto"),
                 QStringLiteral("permissoes reduzidas ao dono: %1").arg(caminho));
    }
    return chave;
}

// Puts the finished file in place without replacing a key another process
// linked first; a file system without hard links falls back to a rename.
bool Publicar(const QByteArray& temporario, const QByteArray& destino) {
    if (::link(temporario.constData(), destino.constData()) == 0 || errno == EEXIST) return true;
    return !QFile::exists(QFile::decodeName(destino)) && ::rename(temporario.constData(), destino.constData()) == 0;
}

// Writes a new key to a private temporary file and links it into place, so a
// second process that races us keeps whichever key was linked first.
void CriarChave(const QString& caminho) {
    const QByteArray destino = QFile::encodeName(caminho);
    const QByteArray temporario =
        destino + ".novo." + QByteArray::number(::getpid()) + '.' + BytesAleatorios(6).toHex();
    const int fd = ::open(temporario.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0)
        throw ESegredo(QStringLiteral("Não foi possível criar a chave dos segredos em %1 (%2).")
                           .arg(caminho, QString::fromLocal8Bit(std::strerror(errno))));
    QByteArray chave = BytesAleatorios(TamanhoChave);
    QByteArray texto = chave.toHex() + '\n';
    const bool gravou = ::write(fd, texto.constData(), size_t(texto.size())) == texto.size() && ::fsync(fd) == 0;
    ::close(fd);
    ZerarMemoria(chave);
    ZerarMemoria(texto);
    const bool ligou = gravou && Publicar(temporario, destino);
    ::unlink(temporario.constData());
    if (!ligou) throw ESegredo(QStringLiteral("Não foi possível gravar a chave dos segredos em %1.").arg(caminho));
    LogInfo(QStringLiteral("Segredo"), QStringLiteral("chave criada"), caminho);
}

QByteArray ChaveCriandoSeFaltar() {
    const QString caminho = ArquivoDaChaveDosSegredos();
    if (auto chave = LerChave(caminho)) return *chave;
    CriarChave(caminho);
    if (auto chave = LerChave(caminho)) return *chave;
    throw ESegredo(QStringLiteral("A chave dos segredos em %1 sumiu ao ser criada.").arg(caminho));
}

// The nonce, ciphertext and tag of a value in the stored form: the mark and a
// well-formed body, as ProtegerSegredo writes it. Nothing for any other value
// (a clear text that merely begins with the mark among them).
std::optional<QByteArray> CorpoGuardado(const QString& valor) {
    if (!valor.startsWith(Marca)) return std::nullopt;
    const auto lido = QByteArray::fromBase64Encoding(valor.mid(Marca.size()).toLatin1(),
                                                     QByteArray::AbortOnBase64DecodingErrors);
    if (!lido || lido.decoded.size() < TamanhoNonce + TamanhoTag) return std::nullopt;
    return lido.decoded;
}

// The clear text of a value in the stored form; nothing when it is not in that
// form or does not decipher under the key of this installation.
std::optional<QString> Decifrar(const QString& valor) {
    const auto corpo = CorpoGuardado(valor);
    if (!corpo) return std::nullopt;
    std::optional<QByteArray> chave;
    try {
        chave = LerChave(ArquivoDaChaveDosSegredos());
    } catch (const ESegredo& e) {
        LogErro(QStringLiteral("Segredo"), QStringLiteral("ler chave"), e.Mensagem());
        return std::nullopt;
    }
    if (!chave) return std::nullopt;
    const QByteArray& d = *corpo;
    QByteArray claro;
    const QByteArray cifrado = d.mid(TamanhoNonce, d.size() - TamanhoNonce - TamanhoTag);
    const bool ok =
        DecifrarAesGcm(*chave, d.left(TamanhoNonce), cifrado, d.right(TamanhoTag), Marca.toLatin1(), claro);
    ZerarMemoria(*chave);
    if (!ok) return std::nullopt;
    QString texto = QString::fromUtf8(claro);
    ZerarMemoria(claro);
    return texto;
}

// Why a value in the stored form did not decipher here, for the log.
QString MotivoDeNaoDecifrar() {
    const QString arquivo = ArquivoDaChaveDosSegredos();
    if (!QFile::exists(arquivo)) return QStringLiteral("falta o arquivo da chave %1").arg(arquivo);
    return QStringLiteral("a chave de %1 nao abre o valor (gravado com a chave de outra instalacao, ou alterado)")
        .arg(arquivo);
}

bool ColunaEmbaralhada(const QString& campo) {
    static const QStringList embaralhadas = {
        QStringLiteral("EMAILSENHA"),          QStringLiteral("VENDAS_PARAMETROS.EMAILSENHA"),
        QStringLiteral("DATABASE_APP"),        QStringLiteral("CONFIG.DATABASE_APP"),
        QStringLiteral("USUARIO_APP"),         QStringLiteral("CONFIG.USUARIO_APP"),
        QStringLiteral("SENHA_APP"),           QStringLiteral("CONFIG.SENHA_APP")};
    return embaralhadas.contains(campo.trimmed().toUpper());
}
}

QString ArquivoDaChaveDosSegredos() { return PastaDoPrograma::Arquivo(QStringLiteral("segredos.chave")); }

QString ProtegerSegredo(const QString& aTexto) {
    if (aTexto.isEmpty()) return {};
    QByteArray chave = ChaveCriandoSeFaltar();
    const QByteArray nonce = BytesAleatorios(TamanhoNonce);
    QByteArray claro = aTexto.toUtf8(), tag;
    const QByteArray cifrado = CifrarAesGcm(chave, nonce, claro, Marca.toLatin1(), tag);
    ZerarMemoria(chave);
    ZerarMemoria(claro);
    return Marca + QString::fromLatin1((nonce + cifrado + tag).toBase64());
}

bool EhSegredoProtegido(const QString& aValor) { return Decifrar(aValor).has_value(); }

bool EstaNaFormaGuardada(const QString& aValor) { return CorpoGuardado(aValor).has_value(); }

QString LerSegredo(const QString& aValor, const QString& aCampo) {
    if (aValor.isEmpty()) return {};
    // A value in the stored form that does not decipher is never handed out:
    // taken as an older clear value it would go to the outside party as the
    // password itself.
    if (EstaNaFormaGuardada(aValor)) {
        if (auto claro = Decifrar(aValor)) return *claro;
        LogErro(QStringLiteral("Segredo"), QStringLiteral("segredo nao decifrado"),
                QStringLiteral("%1: lido como vazio; %2").arg(aCampo, MotivoDeNaoDecifrar()));
        return {};
    }
    if (ColunaEmbaralhada(aCampo)) return Crypt(QStringLiteral("D"), aValor);
    return aValor;
}

QString LerSegredoOuVazio(const QString& aValor, const QString& aCampo, const QString& aArea) {
    try {
        return LerSegredo(aValor, aCampo);
    } catch (const std::exception& e) {
        LogErro(aArea, QStringLiteral("segredo ilegivel"), QStringLiteral("%1: %2").arg(aCampo, MensagemDaExcecao(e)));
        return {};
    }
}

QString SegredoParaGravar(const QString& aValor, const QString& aCampo) {
    // Already in the stored form, deciphering here or not: kept as it is, so a
    // save on a computer without the key never overwrites it.
    if (aValor.isEmpty() || EstaNaFormaGuardada(aValor)) return aValor;
    QString claro = LerSegredo(aValor, aCampo);
    const QString protegido = ProtegerSegredo(claro);
    ZerarMemoria(claro);
    return protegido;
}

bool ExisteChaveDosSegredos() { return QFile::exists(ArquivoDaChaveDosSegredos()); }

bool BancoGuardaSegredosProtegidos(TConexao& aConexao) {
    QHash<QString, QStringList> porTabela;
    for (const QString& c : ColunasDeSegredo()) porTabela[c.section('.', 0, 0)] << c.section('.', 1);
    for (auto it = porTabela.cbegin(); it != porTabela.cend(); ++it) {
        // Only the columns this database has: an older schema may lack some.
        TConsulta existentes(aConexao, QStringLiteral("select trim(rdb$field_name) from rdb$relation_fields "
                                                      "where rdb$relation_name = :T"));
        existentes.Param(QStringLiteral("T")) = it.key();
        existentes.Abrir();
        QStringList condicoes;
        for (; !existentes.Eof(); existentes.Proximo()) {
            const QString coluna = existentes.Campo(0).ComoTexto();
            if (it.value().contains(coluna)) condicoes << coluna + QStringLiteral(" starting with '") + Marca + '\'';
        }
        if (condicoes.isEmpty()) continue;
        TConsulta q(aConexao, QStringLiteral("select first 1 1 from ") + it.key() + QStringLiteral(" where ") +
                                  condicoes.join(QStringLiteral(" or ")));
        q.Abrir();
        if (!q.Vazia()) return true;
    }
    return false;
}

QString ProtegerSegredoNoBanco(TConexao& aConexao, const QString& aTexto) {
    // A new key here would make values no other computer reads, beside the
    // ones this computer cannot read: the key file must be copied instead.
    if (!aTexto.isEmpty() && !ExisteChaveDosSegredos() && BancoGuardaSegredosProtegidos(aConexao)) {
        LogErro(QStringLiteral("Segredo"), QStringLiteral("gravacao recusada sem a chave"),
                QStringLiteral("falta %1 e o banco ja guarda segredos protegidos").arg(ArquivoDaChaveDosSegredos()));
        throw ESegredo(QStringLiteral(
            "Este computador não tem o arquivo da chave dos segredos (%1), e o banco de dados já guarda senhas e "
            "chaves protegidas com ela.\r\n\r\nCopie o arquivo segredos.chave da pasta do sistema de um computador "
            "onde as senhas já foram gravadas para a pasta do sistema deste computador e grave de novo. Nada foi "
            "gravado.").arg(ArquivoDaChaveDosSegredos()));
    }
    return ProtegerSegredo(aTexto);
}

int TamanhoDoSegredoProtegido(const QString& aTexto) {
    if (aTexto.isEmpty()) return 0;
    const int bytes = int(aTexto.toUtf8().size()) + TamanhoNonce + TamanhoTag;
    return int(Marca.size()) + 4 * ((bytes + 2) / 3);
}

const QStringList& ColunasDeSegredo() {
    static const QStringList colunas = {
        "CONFIG.DATABASE_APP", "CONFIG.USUARIO_APP", "CONFIG.SENHA_APP", "CONFIG.FTP_SENHA", "CONFIG.TOKEN",
        "CONFIG.CSRT", "RESPONSAVEL_TECNICO.CSRT", "EMPRESA.NFSE_WS_SENHA", "EMPRESA.NFSE_WS_CHAVE",
        "EMPRESA.NFSE_WS_CHAVE_AUT", "EMPRESA.NFSE_WS_FRASE", "EMPRESA.SUPER_TEF_TOKEN",
        "EMPRESA.SUPER_TEF_CLIENTKEY", "EMPRESA.TOKEN_COSMOS", "EMPRESA.ACCESSTOKEN_MERCADOPAGO",
        "EMPRESA.APPKEY_BB", "EMPRESA.BASICTOKEN_BB", "EMPRESA.CLIENTSECRET_BB",
        "VENDAS_PARAMETROS.SENHACERTIFICADO", "VENDAS_PARAMETROS.PROXY_SENHA", "VENDAS_PARAMETROS.EMAILSENHA",
        "VENDAS_PARAMETROS.SENHA_CONSULTA", "VENDAS_PARAMETROS.TOKEN", "VENDAS_PARAMETROS.CODIGO_ATIVACAO",
        "VENDAS_PARAMETROS.CHAVE_ACESSO_MFE", "VENDAS_PARAMETROS.MFE_CHAVE_ACESSO",
        "VENDAS_PARAMETROS.MFE_CHAVE_REQUISICAO", "VENDAS_PARAMETROS.DASH_CON_PASS",
        "VENDAS_PARAMETROS.SH_CON_PASS", "VENDAS_TERMINAIS.TEF_TOKEN", "PIX_PSP_CONFIG.CLIENT_SECRET",
        "PIX_PSP_CONFIG.ACCESS_TOKEN", "PIX_PSP_CONFIG.DEVELOPER_KEY", "PIX_PSP_CONFIG.SENHA_PFX",
        "USUARIOS.SENHA_APP"};
    return colunas;
}

bool EhColunaDeSegredo(const QString& tabela, const QString& coluna) {
    return ColunasDeSegredo().contains(tabela.trimmed().toUpper() + '.' + coluna.trimmed().toUpper());
}
