#include "core/connection/ArquivoConexao.h"

#include "platform/base/EntradasDeCompilacao.h"
#include "platform/crypto/Cifra.h"
#include "platform/crypto/Resumo.h"

#include <QFile>
#include <QStringDecoder>
#include <mutex>

namespace {
constexpr qsizetype TamanhoCabecalho = 8;
constexpr qsizetype TamanhoNonce = 12;
constexpr qsizetype TamanhoTag = 16;
constexpr qsizetype TamanhoMinimo = TamanhoCabecalho + TamanhoNonce + TamanhoTag + 1;

// The key lives for the whole process and is wiped when it ends.
struct TChaveGuardada {
    std::mutex trava;
    QByteArray chave;
    ~TChaveGuardada() { ZerarMemoria(chave); }
};

TChaveGuardada& Guardada() {
    static TChaveGuardada g;
    return g;
}

QString Hex(const QByteArray& b) { return QString::fromLatin1(b.toHex().toUpper()); }

QByteArray HmacDaChave(const QByteArray& chave, const QString& rotulo) {
    if (chave.size() != 32) return {};
    return HmacSha256(chave, rotulo.toUtf8());
}

void Atribuir(TConteudoConexao& c, const QString& nome, const QString& valor) {
    const QString n = nome.trimmed().toLower();
    if (n == u"id") c.Id = valor;
    else if (n == u"servidor") c.Servidor = valor;
    else if (n == u"porta") c.Porta = valor.trimmed().toInt();  // 0 when not a number
    else if (n == u"banco") c.Banco = valor;
    else if (n == u"usuario") c.Usuario = valor;
    else if (n == u"senha") c.Senha = valor;
    else if (n == u"gravado_em") c.GravadoEm = valor;
    else if (n == u"gravado_por") c.GravadoPor = valor;
}

// Lines "name=value"; the first "=" separates; a line without "=" or starting with it is ignored.
bool Interpretar(const QByteArray& claro, TConteudoConexao& c) {
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString texto = utf8.decode(claro);
    if (utf8.hasError()) {
        ZerarMemoria(texto);
        return false;
    }
    qsizetype inicio = 0;
    while (inicio <= texto.size()) {
        qsizetype fim = texto.indexOf('\n', inicio);
        if (fim < 0) fim = texto.size();
        QStringView linha = QStringView(texto).mid(inicio, fim - inicio);
        if (linha.endsWith('\r')) linha.chop(1);
        const qsizetype igual = linha.indexOf('=');
        if (igual > 0) Atribuir(c, linha.left(igual).toString(), linha.mid(igual + 1).toString());
        inicio = fim + 1;
    }
    ZerarMemoria(texto);
    return true;
}
}

void TConteudoConexao::Apagar() {
    ZerarMemoria(Senha);
    *this = TConteudoConexao();
}

void DefinirChaveDaConexao(const QByteArray& chave) {
    auto& g = Guardada();
    std::lock_guard<std::mutex> t(g.trava);
    ZerarMemoria(g.chave);
    g.chave = QByteArray(chave.constData(), chave.size());  // a private copy, wiped at the end
}

bool TemChaveDaConexao() { return ChaveDaConexaoDoPrograma().size() == 32; }

QByteArray ChaveDaConexaoDoPrograma() {
    auto& g = Guardada();
    std::lock_guard<std::mutex> t(g.trava);
    return g.chave;
}

void LiberarChaveDaConexao() {
    auto& g = Guardada();
    std::lock_guard<std::mutex> t(g.trava);
    ZerarMemoria(g.chave);
}

void InstalarChaveCompilada() {
    QByteArray chave = EntradasDeCompilacao::ChaveDaConexao();
    DefinirChaveDaConexao(chave);
    ZerarMemoria(chave);
}

QString ImpressaoDeChave(const QByteArray& chave) {
    const QByteArray h = HmacDaChave(chave, EntradasDeCompilacao::RotuloDaConexao());
    return h.isEmpty() ? QString() : Hex(h.left(4));
}

QString ImpressaoDaChaveDoPrograma() { return ImpressaoDeChave(ChaveDaConexaoDoPrograma()); }

QString DerivarSenhaDaChave(const QString& rotulo) {
    const QByteArray h = HmacDaChave(ChaveDaConexaoDoPrograma(), rotulo);
    return h.isEmpty() ? QString() : Hex(h.left(16));
}

TLeituraArquivo LerArquivoConexao(const QByteArray& chave, const QString& caminho, TConteudoConexao& conteudo,
                                  QString& impressaoArquivo) {
    conteudo = TConteudoConexao();
    impressaoArquivo.clear();
    QFile f(caminho);
    if (!f.exists()) return TLeituraArquivo::laSemArquivo;
    QByteArray bytes;
    if (f.open(QIODevice::ReadOnly) && f.size() > 0 && f.size() <= TamanhoMaximoArquivoConexao) bytes = f.readAll();
    return LerConteudoConexao(chave, bytes, conteudo, impressaoArquivo);
}

TLeituraArquivo LerConteudoConexao(const QByteArray& chave, const QByteArray& bytes, TConteudoConexao& conteudo,
                                   QString& impressaoArquivo) {
    conteudo = TConteudoConexao();
    impressaoArquivo.clear();
    if (bytes.size() < TamanhoMinimo || bytes.size() > TamanhoMaximoArquivoConexao) return TLeituraArquivo::laFormato;
    if (!bytes.startsWith("CNX")) return TLeituraArquivo::laFormato;
    impressaoArquivo = Hex(bytes.mid(4, 4));
    if (bytes.at(3) != 1) return TLeituraArquivo::laFormato;
    if (chave.size() != 32) return TLeituraArquivo::laSemChave;
    if (impressaoArquivo != ImpressaoDeChave(chave)) return TLeituraArquivo::laOutraChave;

    QByteArray claro;
    const bool autentico =
        DecifrarAesGcm(chave, bytes.mid(TamanhoCabecalho, TamanhoNonce),
                       bytes.mid(TamanhoCabecalho + TamanhoNonce, bytes.size() - TamanhoMinimo + 1),
                       bytes.right(TamanhoTag), bytes.left(TamanhoCabecalho), claro);
    if (!autentico) return TLeituraArquivo::laAlterado;
    const bool decodificou = Interpretar(claro, conteudo);
    ZerarMemoria(claro);
    if (!decodificou || !conteudo.Completo()) {
        conteudo.Apagar();
        return TLeituraArquivo::laFormato;
    }
    return TLeituraArquivo::laOk;
}

QString TextoDaLeituraArquivo(TLeituraArquivo leitura, const QString& nome, const QString& impressaoArquivo,
                              const QString& impressaoPrograma) {
    switch (leitura) {
    case TLeituraArquivo::laSemChave:
        return QStringLiteral("Este programa foi compilado sem a chave da conexão, e por isso não abre o %1 desta "
                              "loja. Chame o técnico que instalou o sistema.")
            .arg(nome);
    case TLeituraArquivo::laOutraChave:
        return QStringLiteral("O %1 desta pasta foi gravado com outra chave (%2), e este programa tem a chave %3: "
                              "ele não é desta instalação. Copie o %1 de outro computador da loja ou chame o técnico "
                              "que instalou o sistema.")
            .arg(nome, impressaoArquivo, impressaoPrograma);
    case TLeituraArquivo::laAlterado:
        return QStringLiteral("O %1 desta pasta está danificado ou foi alterado. Copie o %1 de outro computador da "
                              "loja ou chame o técnico.")
            .arg(nome);
    case TLeituraArquivo::laFormato:
        return QStringLiteral("O %1 desta pasta não é um arquivo de conexão que este programa conheça. Copie o %1 de "
                              "outro computador da loja ou chame o técnico.")
            .arg(nome);
    case TLeituraArquivo::laOk:
    case TLeituraArquivo::laSemArquivo:
        break;
    }
    return {};
}
