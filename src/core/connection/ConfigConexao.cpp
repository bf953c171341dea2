#include "core/connection/ConfigConexao.h"

#include "core/connection/ArquivoIni.h"
#include "core/connection/GravacaoSegura.h"
#include "core/log/Log.h"
#include "platform/base/EntradasDeCompilacao.h"
#include "platform/db/ParametrosConexao.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <mutex>

namespace {
struct TEstadoVigente {
    std::mutex trava;
    TConfigConexao config;
    bool definida = false;
    QSet<QString> enderecos;
};

TEstadoVigente& Estado() {
    static TEstadoVigente e;
    return e;
}

QString NaPasta(const QString& pasta, const QString& nome) { return QDir(pasta).filePath(nome); }

// A port text as a number, or `padrao` when empty or not a number.
qint32 PortaDe(const QString& texto, qint32 padrao) {
    bool ok = false;
    const qint32 p = texto.trimmed().toInt(&ok);
    return ok ? p : padrao;
}

void SepararPortaDoServidor(TConfigConexao& c) {
    const qsizetype barra = c.Servidor.indexOf('/');
    if (barra < 0) return;
    c.Porta = PortaDe(c.Servidor.mid(barra + 1), c.Porta);
    c.Servidor = c.Servidor.left(barra).trimmed();
}
}

QString TConfigConexao::NomeDoArquivo() const {
    if (Origem == TOrigemConexao::ocArquivo) return QFileInfo(Arquivo).fileName();
    return QStringLiteral("Banco.ini");
}

QString TConfigConexao::Endereco() const {
    if (Servidor.isEmpty()) return Banco;
    return QStringLiteral("%1/%2:%3").arg(Servidor).arg(Porta).arg(Banco);
}

void TConfigConexao::AplicarEm(TParametrosConexao& p) const {
    p.Definir(QStringLiteral("DriverID"), QStringLiteral("FB"));
    p.Definir(QStringLiteral("Server"), Servidor);
    p.Definir(QStringLiteral("Port"), QString::number(Porta));
    p.Definir(QStringLiteral("Database"), Banco);
    p.Definir(QStringLiteral("User_Name"), Usuario);
    p.Definir(QStringLiteral("Password"), Senha);
}

void NormalizarEndereco(TConfigConexao& c) {
    SepararPortaDoServidor(c);
    if (!c.Servidor.isEmpty() || c.Banco.contains(QStringLiteral("://"))) return;
    const qsizetype doisPontos = c.Banco.indexOf(':');
    // Position 3 or later (1-based): a drive letter such as "C:" is not a host.
    if (doisPontos < 2) return;
    const QString antes = c.Banco.left(doisPontos);
    if (antes.contains('\\')) return;
    c.Servidor = antes.trimmed();
    c.Banco = c.Banco.mid(doisPontos + 1);
    SepararPortaDoServidor(c);
}

// Banco.ini names the database and may hold its password: the installer
// creates it for the program's user alone. One warning per run and file.
void AvisarBancoIniAberto(const QString& caminho) {
    const QFileInfo info(caminho);
    if (!(info.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup |
                                QFileDevice::WriteOther)))
        return;
    static std::mutex trava;
    static QSet<QString> avisados;
    {
        std::lock_guard<std::mutex> t(trava);
        if (avisados.contains(info.absoluteFilePath())) return;
        avisados.insert(info.absoluteFilePath());
    }
    LogAviso(QStringLiteral("Conexao"), QStringLiteral("Banco.ini aberto a outros usuarios"),
             info.absoluteFilePath() + QStringLiteral(" pode ser lido por outros usuarios deste computador: deixe-o so "
                                                      "para o usuario do sistema (modo 0600)"));
}

namespace {
TConfigConexao LerBancoIni(const QString& caminho, bool avisarSeAberto) {
    TConfigConexao c;
    c.Senha = EntradasDeCompilacao::SenhaPadraoFirebird();
    if (!QFileInfo::exists(caminho)) return c;
    if (avisarSeAberto) AvisarBancoIniAberto(caminho);
    c.Arquivo = caminho;
    c.Origem = TOrigemConexao::ocBancoIni;
    const TSecaoIni bd = TSecaoIni::Ler(caminho, QStringLiteral("BD"));
    c.Servidor = bd.Valor(QStringLiteral("IP")).trimmed();
    c.Porta = PortaDe(bd.Valor(QStringLiteral("PORT")), PortaPadraoFirebird);
    c.Banco = bd.Valor(QStringLiteral("Path")).trimmed();
    c.Usuario = bd.Valor(QStringLiteral("USER"), c.Usuario);
    c.Senha = bd.Valor(QStringLiteral("PASS"), c.Senha);
    if (c.Porta <= 0) c.Porta = PortaPadraoFirebird;
    NormalizarEndereco(c);
    return c;
}

TConfigConexao LerConfigConexao(const QString& pasta, bool avisarSeAberto) {
    const QString dat = NaPasta(pasta, QStringLiteral("Conexao.dat"));
    if (QFileInfo::exists(dat)) return LerArquivoDeConfig(dat);
    return LerBancoIni(NaPasta(pasta, QStringLiteral("Banco.ini")), avisarSeAberto);
}
}

TConfigConexao LerBancoIni(const QString& caminho) { return LerBancoIni(caminho, true); }

TConfigConexao LerArquivoDeConfig(const QString& caminho) {
    TConfigConexao c;
    c.Arquivo = caminho;
    c.Origem = TOrigemConexao::ocArquivo;
    TConteudoConexao conteudo;
    c.Leitura = LerArquivoConexao(ChaveDaConexaoDoPrograma(), caminho, conteudo, c.ImpressaoArquivo);
    if (c.Leitura == TLeituraArquivo::laSemArquivo) c.Leitura = TLeituraArquivo::laFormato;  // vanished meanwhile
    if (c.Leitura != TLeituraArquivo::laOk) return c;
    c.Id = conteudo.Id;
    c.Servidor = conteudo.Servidor.trimmed();
    if (conteudo.Porta > 0) c.Porta = conteudo.Porta;
    c.Banco = conteudo.Banco.trimmed();
    c.Usuario = conteudo.Usuario;
    c.Senha = std::move(conteudo.Senha);
    conteudo.Apagar();
    NormalizarEndereco(c);
    return c;
}

TConfigConexao LerConfigConexao(const QString& pasta) { return LerConfigConexao(pasta, true); }

TConfigConexao LerConfigConexaoCalada(const QString& pasta) { return LerConfigConexao(pasta, false); }

bool LerConexaoNova(const QString& pasta, TConfigConexao& saida) {
    const QString novo = NaPasta(pasta, QStringLiteral("Conexao.novo"));
    if (!QFileInfo::exists(novo)) return false;
    saida = LerArquivoDeConfig(novo);
    return saida.Leitura == TLeituraArquivo::laOk;
}

bool PromoverConexaoNova(const QString& pasta, QString* erro) {
    return MoverSubstituindo(NaPasta(pasta, QStringLiteral("Conexao.novo")),
                             NaPasta(pasta, QStringLiteral("Conexao.dat")), erro);
}

QString ChaveDeEndereco(const QString& servidor, const QString& banco) {
    return servidor.trimmed().toUpper() + '|' + banco.trimmed().toUpper();
}

QString ChaveDeEndereco(const TConfigConexao& c) { return ChaveDeEndereco(c.Servidor, c.Banco); }

void DefinirConfigVigente(const TConfigConexao& config) {
    auto& e = Estado();
    std::lock_guard<std::mutex> t(e.trava);
    e.config = config;
    e.definida = true;
    e.enderecos.insert(ChaveDeEndereco(config));
}

bool ConfigConexaoVigente(TConfigConexao& saida) {
    auto& e = Estado();
    std::lock_guard<std::mutex> t(e.trava);
    if (!e.definida) return false;
    saida = e.config;
    return true;
}

void EsquecerConfigVigente() {
    auto& e = Estado();
    std::lock_guard<std::mutex> t(e.trava);
    e.config = TConfigConexao();
    e.definida = false;
    e.enderecos.clear();
}

bool AtualizarCredenciaisDaConexao(TParametrosConexao* p) {
    if (!p) return false;
    TConfigConexao vigente;
    bool conhecido = false;
    {
        auto& e = Estado();
        std::lock_guard<std::mutex> t(e.trava);
        if (!e.definida) return false;
        vigente = e.config;
        conhecido = e.enderecos.contains(
            ChaveDeEndereco(p->Valor(QStringLiteral("Server")), p->Valor(QStringLiteral("Database"))));
    }
    if (!conhecido) return false;  // another database: left alone
    const bool igual =
        p->Valor(QStringLiteral("Server")).trimmed().compare(vigente.Servidor, Qt::CaseInsensitive) == 0 &&
        PortaDe(p->Valor(QStringLiteral("Port")), PortaPadraoFirebird) == vigente.Porta &&
        p->Valor(QStringLiteral("Database")).trimmed().compare(vigente.Banco, Qt::CaseInsensitive) == 0 &&
        p->Valor(QStringLiteral("User_Name")) == vigente.Usuario && p->Valor(QStringLiteral("Password")) == vigente.Senha;
    if (igual) return false;
    p->Definir(QStringLiteral("Server"), vigente.Servidor);
    p->Definir(QStringLiteral("Port"), QString::number(vigente.Porta));
    p->Definir(QStringLiteral("Database"), vigente.Banco);
    p->Definir(QStringLiteral("User_Name"), vigente.Usuario);
    p->Definir(QStringLiteral("Password"), vigente.Senha);
    return true;
}

QString TextoDaLeitura(const TConfigConexao& c) {
    if (c.Origem != TOrigemConexao::ocArquivo || c.Leitura == TLeituraArquivo::laOk) return {};
    return TextoDaLeituraArquivo(c.Leitura, c.NomeDoArquivo(), c.ImpressaoArquivo, ImpressaoDaChaveDoPrograma());
}
