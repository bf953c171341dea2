#pragma once
// Screen permissions (PEMISSOES, one row per user and screen of TELAS): the
// rows every user gets for every screen, the copy from another user, and the
// grid of the permissions window.
#include <QList>
#include <QString>
#include <QStringList>

class TConexao;

// Gives `destino` the five flags of `origem` on the screens both have and
// inserts the rows of the screens only the source has.
void CopiarPermissoes(TConexao& conexao, int destino, int origem);

// One line of the permissions grid.
struct TLinhaPermissao {
    int tela = 0;
    QString nome;
    int pai = 0;
    QString visualizar, incluir, editar, excluir;
};

class TPermissoes {
public:
    // Flag columns of the grid, in order.
    static const QStringList& Colunas();  // VISUALIZAR, INCLUIR, EDITAR, EXCLUIR

    explicit TPermissoes(TConexao& conexao) : m_conexao(conexao) {}
    // Users by login: (code, login).
    QList<QPair<int, QString>> Usuarios() const;
    // "Todos" then one tab per top-level screen (TELA without its first two characters), by PAI.
    QStringList Abas() const;

    void Carregar(int usuario);
    int Usuario() const { return m_usuario; }
    // The rows the grid lists under a tab (0 = all, n = screens whose PAI is n - 1).
    QList<TLinhaPermissao> Linhas(int aba = 0) const;
    // Toggles one flag of one screen ('S' becomes 'N', anything else 'S') and writes it.
    QString Alternar(int tela, const QString& coluna);
    // Sets a flag on every screen of a tab and writes it in one transaction.
    void MarcarColuna(const QString& coluna, bool marcar, int aba);

private:
    void Gravar(const QList<int>& telas, const QString& coluna, const QString& valor);
    TConexao& m_conexao;
    int m_usuario = 0;
    QList<TLinhaPermissao> m_linhas;
};
