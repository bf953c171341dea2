#pragma once
// Rules of the login window, runnable without a screen: the lists, the login
// itself (with the growing wait after wrong passwords), the timed loading
// steps and the opening time of each computer kept in Acesso.ini.
#include "platform/base/PastaDoPrograma.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <functional>

class TDados;

struct TOpcaoLista {
    int codigo = 0;
    QString texto;
};

enum class TDesfechoLogin { Falta, Aguardar, NaoEncontrado, SenhaIncorreta, Inativo, Entrou, TerminalAusente };

class TLoginAcesso {
public:
    explicit TLoginAcesso(TDados& dados) : m_dados(dados) {}
    QList<TOpcaoLista> Empresas() const;   // by trade name
    QList<TOpcaoLista> Usuarios() const;   // active users
    // The login with its dialogs; fills the logged-user fields on success.
    // `enquantoConfere` runs while the password's digest is derived (see
    // uSenhaUsuario::Confere): work that does not depend on the password.
    TDesfechoLogin Entrar(const QString& login, const QString& senha, int empresa,
                          const std::function<void()>& enquantoConfere = {});

private:
    void ConferirTerminal(TDesfechoLogin& desfecho);
    TDados& m_dados;
};

// The four loading steps shown after the login.
class TCarregamento {
public:
    static const QStringList& NomesDasEtapas();
    static constexpr int64_t EtapaLentaMs = 4999;

    void Iniciar(int anteriorMs);
    void Etapa(int n);
    void Detalhe(const QString& texto) { m_detalhe = texto; }
    // Closes the current step and logs the totals; the steps that were slow.
    QStringList Encerrar();

    bool Ativo() const { return m_ativo; }
    int EtapaAtual() const { return m_atual; }
    int Estado(int n) const { return m_estados[n]; }   // 0 pending, 1 current, 2 done
    int64_t Duracao(int n) const { return m_duracao[n]; }
    const QString& DetalheAtual() const { return m_detalhe; }
    int Anterior() const { return m_anterior; }
    int64_t TotalMs() const { return m_total; }
    double Fracao() const;

private:
    void FecharEtapa();
    bool m_ativo = false;
    int m_atual = 0;
    std::array<int, 5> m_estados{};
    std::array<int64_t, 5> m_duracao{};
    int64_t m_inicio = 0, m_marca = 0, m_total = 0;
    int m_anterior = 0;
    QString m_detalhe;
};

// Acesso.ini beside the program: [ABERTURA] <computer>=<milliseconds>.
int LerAberturaAnterior(const QString& computador);
void GravarAbertura(const QString& computador, int ms);
// The same, on a thread of its own: the file's forced write stays off the
// opening's path; the next reading of the file waits for it.
void GravarAberturaAoLado(const QString& computador, int ms);
// "(XX) XXXXX-XXXX", "(XX) XXXX-XXXX" or the text as stored.
QString FormatarFone(const QString& fone);
