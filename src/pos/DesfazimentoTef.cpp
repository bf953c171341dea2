#include "pos/DesfazimentoTef.h"

#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/PastaDoPrograma.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>

#include <dlfcn.h>

namespace {
const QString kTEF = QStringLiteral("TEF");
const QString kEvento = QStringLiteral("desfazimento por queda de energia");
// The undo status the network takes for a power failure.
constexpr unsigned int PWCNF_REV_PWR_AUT = 0x83131;
constexpr short PWRET_OK = 0;
// The library reports it was already initialised: usable, with no end call of ours.
constexpr short PWRET_JA_INICIADA = -2494;

using TPW_iInit = short (*)(const char* pszWorkingDir);
using TPW_iConfirmation = short (*)(unsigned int ulStatus, const char* pszReqNum, const char* pszLocRef, const char* pszExtRef,
                                    const char* pszVirtMerch, const char* pszAuthSyst);
using TPW_End = short (*)();

bool Sim(const QString& v) { return v.trimmed().toUpper() == QLatin1String("S"); }

// The library, unloaded whatever happens.
class TBiblioteca {
public:
    explicit TBiblioteca(const QString& caminho) : m_h(dlopen(caminho.toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL)) {}
    ~TBiblioteca() {
        if (m_h) dlclose(m_h);
    }
    bool Carregou() const { return m_h != nullptr; }
    void* Funcao(const char* nome) const { return m_h ? dlsym(m_h, nome) : nullptr; }

private:
    void* m_h;
};
}  // namespace

bool TRespostaSalva::SemTerceiraPerna() const {
    return Cabecalho.trimmed().toUpper() == QLatin1String("CRT") && PrecisaConfirmar && !ConfirmacaoEnviada;
}

QList<TRespostaSalva> LerRespostasSalvas(const QString& pasta) {
    QList<TRespostaSalva> r;
    const QDir dir(pasta);
    for (const QString& nome : dir.entryList({QStringLiteral("*.tef")}, QDir::Files, QDir::Name)) {
        QFile f(dir.filePath(nome));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
        TRespostaSalva s;
        s.Arquivo = f.fileName();
        QTextStream in(&f);
        while (!in.atEnd()) {
            const QString linha = in.readLine();
            const int igual = linha.indexOf(QLatin1Char('='));
            if (igual <= 0) continue;
            const QString chave = linha.left(igual).trimmed().toUpper(), valor = linha.mid(igual + 1).trimmed();
            if (chave == QLatin1String("CABECALHO")) s.Cabecalho = valor;
            else if (chave == QLatin1String("PRECISA_CONFIRMAR")) s.PrecisaConfirmar = Sim(valor);
            else if (chave == QLatin1String("CONFIRMACAO_ENVIADA")) s.ConfirmacaoEnviada = Sim(valor);
            else if (chave == QLatin1String("REQNUM")) s.NumeroRequisicao = valor.toLongLong();
            else if (chave == QLatin1String("REF_FINALIZACAO")) s.ReferenciaFinalizacao = valor;
            else if (chave == QLatin1String("NSU")) s.NSU = valor;
            else if (chave == QLatin1String("ESTABELECIMENTO")) s.Estabelecimento = valor;
            else if (chave == QLatin1String("REDE")) s.Rede = valor;
        }
        r << s;
    }
    return r;
}

void GravarRespostaSalva(const QString& pasta, const TRespostaSalva& s) {
    QDir().mkpath(pasta);
    QSaveFile f(QDir(pasta).filePath(QFileInfo(s.Arquivo).fileName()));
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text)) throw Excecao(QStringLiteral("Não foi possível gravar a resposta do TEF."));
    QTextStream out(&f);
    out << "CABECALHO=" << s.Cabecalho << "\nPRECISA_CONFIRMAR=" << (s.PrecisaConfirmar ? "S" : "N")
        << "\nCONFIRMACAO_ENVIADA=" << (s.ConfirmacaoEnviada ? "S" : "N") << "\nREQNUM=" << s.NumeroRequisicao
        << "\nREF_FINALIZACAO=" << s.ReferenciaFinalizacao << "\nNSU=" << s.NSU << "\nESTABELECIMENTO=" << s.Estabelecimento
        << "\nREDE=" << s.Rede << "\n";
    out.flush();
    if (!f.commit()) throw Excecao(QStringLiteral("Não foi possível gravar a resposta do TEF."));
}

QString PastaPGWebPadrao() { return PastaDoPrograma::Arquivo(QStringLiteral("tef/PGWeb/")); }

QString CaminhoDaPGWebLib() {
    const QString env = qEnvironmentVariable("PathPGWebLib").trimmed();
    if (!env.isEmpty() && QFileInfo(env).isFile()) return env;
    return QStringLiteral("libPGWebLib.so");
}

int DesfazerTEFSemTerceiraPerna(const QString& Pasta) {
    int desfeitas = 0;
    try {
        QString pasta = Pasta.trimmed().isEmpty() ? PastaPGWebPadrao() : Pasta.trimmed();
        if (!pasta.endsWith(QLatin1Char('/'))) pasta += QLatin1Char('/');
        if (!QFileInfo(pasta).isDir()) return 0;
        QList<TRespostaSalva> respostas = LerRespostasSalvas(pasta);
        const auto pendentes = std::count_if(respostas.cbegin(), respostas.cend(), [](const TRespostaSalva& r) { return r.SemTerceiraPerna(); });
        if (pendentes == 0) return 0;
        LogPasso(kTEF, kEvento, QStringLiteral("%1 venda(s) sem terceira perna em %2").arg(pendentes).arg(pasta));
        const QString caminho = CaminhoDaPGWebLib();
        TBiblioteca lib(caminho);
        if (!lib.Carregou()) {
            LogAviso(kTEF, kEvento, QStringLiteral("PGWebLib nao carregou (") + caminho + QStringLiteral("); o ACBr resolve na inicializacao"));
            return 0;
        }
        auto init = reinterpret_cast<TPW_iInit>(lib.Funcao("PW_iInit"));
        auto confirmacao = reinterpret_cast<TPW_iConfirmation>(lib.Funcao("PW_iConfirmation"));
        auto fim = reinterpret_cast<TPW_End>(lib.Funcao("PW_End"));
        if (!init || !confirmacao) {
            LogAviso(kTEF, kEvento, QStringLiteral("PGWebLib sem PW_iInit/PW_iConfirmation"));
            return 0;
        }
        const short r = init(pasta.toLocal8Bit().constData());
        if (r != PWRET_OK && r != PWRET_JA_INICIADA) {
            LogAviso(kTEF, kEvento, QStringLiteral("PW_iInit devolveu %1").arg(r));
            return 0;
        }
        // The end call belongs to an initialisation of ours, even after a failure half-way.
        struct TFim {
            TPW_End f;
            bool chamar;
            ~TFim() {
                if (chamar && f) f();
            }
        } encerrar{fim, r == PWRET_OK};
        for (auto it = respostas.crbegin(); it != respostas.crend(); ++it) {
            const TRespostaSalva& s = *it;
            if (!s.SemTerceiraPerna()) continue;
            const short c = confirmacao(PWCNF_REV_PWR_AUT, QByteArray::number(s.NumeroRequisicao).constData(),
                                        s.ReferenciaFinalizacao.toLocal8Bit().constData(), s.NSU.toLocal8Bit().constData(),
                                        s.Estabelecimento.toLocal8Bit().constData(), s.Rede.toLocal8Bit().constData());
            if (c != PWRET_OK) {
                LogAviso(kTEF, kEvento, QStringLiteral("PW_iConfirmation devolveu %1 -- rede %2 NSU %3").arg(c).arg(s.Rede, s.NSU));
                continue;
            }
            QFile::remove(s.Arquivo);
            ++desfeitas;
            LogInfo(kTEF, kEvento,
                    QStringLiteral("PWCNF_REV_PWR_AUT enviado -- rede %1 NSU %2 req %3").arg(s.Rede, s.NSU).arg(s.NumeroRequisicao));
        }
    } catch (const std::exception& e) {
        LogErro(kTEF, kEvento, MensagemDaExcecao(e));
    }
    return desfeitas;
}
