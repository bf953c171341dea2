/*
 * Loads the maker's SAT library at run time and exposes its C functions through IDispositivoSAT.
 * Opening resolves the four functions at once, so an object that exists has all of them, and each
 * method then converts its Qt arguments to C strings, makes the call and returns the answer as
 * text without interpreting it. The library stays loaded for as long as the object lives.
 */
#include "platform/fiscal/DispositivoSAT.h"

#include "platform/base/Excecao.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <dlfcn.h>

namespace {
using TConsultar = const char* (*)(int);
using TEnviar = const char* (*)(int, const char*, const char*);
using TCancelar = const char* (*)(int, const char*, const char*, const char*);
using TExtrair = const char* (*)(int, const char*);

class TBibliotecaSAT : public IDispositivoSAT {
public:
    explicit TBibliotecaSAT(const QString& caminho) {
        // An absolute path makes dlopen take that very file and not search the system's library
        // folders for a bare name. RTLD_NOW brings unresolved symbols to light here instead of in
        // the middle of a sale.
        m_h = dlopen(QFileInfo(caminho).absoluteFilePath().toLocal8Bit().constData(), RTLD_NOW | RTLD_LOCAL);
        if (!m_h)
            throw Excecao(QStringLiteral("Não foi possível carregar a biblioteca do SAT \"%1\": %2")
                              .arg(caminho, QString::fromLocal8Bit(dlerror())));
        m_consultar = Funcao<TConsultar>("ConsultarSAT");
        m_enviar = Funcao<TEnviar>("EnviarDadosVenda");
        m_cancelar = Funcao<TCancelar>("CancelarUltimaVenda");
        m_extrair = Funcao<TExtrair>("ExtrairLogs");
    }
    ~TBibliotecaSAT() override {
        if (m_h) dlclose(m_h);
    }
    QString ConsultarSAT(int sessao) override { return Texto(m_consultar(sessao)); }
    QString EnviarDadosVenda(int sessao, const QString& ativacao, const QByteArray& dados) override {
        // The converted strings are temporaries that last until the end of this statement, long
        // enough for the call but not for a library that kept the pointers.
        return Texto(m_enviar(sessao, ativacao.toUtf8().constData(), dados.constData()));
    }
    QString CancelarUltimaVenda(int sessao, const QString& ativacao, const QString& chave, const QByteArray& dados) override {
        return Texto(m_cancelar(sessao, ativacao.toUtf8().constData(), chave.toLatin1().constData(), dados.constData()));
    }
    QString ExtrairLogs(int sessao, const QString& ativacao) override {
        return Texto(m_extrair(sessao, ativacao.toUtf8().constData()));
    }

private:
    template <class F>
    F Funcao(const char* nome) {
        void* f = dlsym(m_h, nome);
        if (!f) throw Excecao(QStringLiteral("A biblioteca do SAT não tem a função %1.").arg(QLatin1String(nome)));
        return reinterpret_cast<F>(f);
    }
    // The answer is copied out of the library's buffer at once; a null answer becomes an empty
    // text.
    static QString Texto(const char* r) { return r ? QString::fromUtf8(r) : QString(); }

    void* m_h = nullptr;
    TConsultar m_consultar = nullptr;
    TEnviar m_enviar = nullptr;
    TCancelar m_cancelar = nullptr;
    TExtrair m_extrair = nullptr;
};
}  // namespace

std::unique_ptr<IDispositivoSAT> AbrirBibliotecaSAT(const QString& caminho) {
    if (caminho.trimmed().isEmpty())
        throw Excecao(QStringLiteral("Informe o caminho da biblioteca do SAT na configuração deste computador."));
    return std::make_unique<TBibliotecaSAT>(caminho.trimmed());
}

// The upper bound is exclusive, so the numbers run from 100000 to 999998. They are random, and a
// repeat is possible.
int NovaSessaoSAT() { return static_cast<int>(QRandomGenerator::global()->bounded(100000, 999999)); }
