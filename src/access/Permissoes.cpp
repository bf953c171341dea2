/*
 * Copies screen permissions between users and keeps one user's rows in memory for viewing and
 * editing. Carregar chooses the user and fills m_linhas, so it must come before any change: Gravar
 * writes for m_usuario. Alternar and MarcarColuna both go through Gravar, which updates the
 * database first and the loaded lines afterwards. CopiarPermissoes works on the database alone, so
 * lines already loaded do not show its result until Carregar runs again.
 */
#include "access/Permissoes.h"

#include "platform/db/Conexao.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"

#include <stdexcept>

namespace {
// Returns a reference so that Gravar can assign through it. The names must match Colunas(), and an
// unknown one throws.
QString& CampoDa(TLinhaPermissao& l, const QString& coluna) {
    if (coluna == QLatin1String("VISUALIZAR")) return l.visualizar;
    if (coluna == QLatin1String("INCLUIR")) return l.incluir;
    if (coluna == QLatin1String("EDITAR")) return l.editar;
    if (coluna == QLatin1String("EXCLUIR")) return l.excluir;
    throw std::invalid_argument("coluna de permissao desconhecida");
}
}

// Merges rather than replaces. If the source has screens 1 and 2 and the target 2 and 3, the
// update rewrites 2, the insert adds 1, and 3 stays as it was. An origin of 0 or the target itself
// does nothing.
void CopiarPermissoes(TConexao& conexao, int destino, int origem) {
    if (origem == 0 || origem == destino) return;
    EmTransacaoPropria(conexao, [&](TTransacao& tr) {
        // Without the EXISTS condition, screens the source lacks would have their permissions set
        // to null by the empty subselects.
        TConsulta atualiza(conexao,
                           QStringLiteral("UPDATE PEMISSOES P SET "
                                          "VISUALIZAR = (SELECT O.VISUALIZAR FROM PEMISSOES O WHERE O.FKUSUARIO = :O1 AND O.FKTELA = P.FKTELA), "
                                          "EXCLUIR = (SELECT O.EXCLUIR FROM PEMISSOES O WHERE O.FKUSUARIO = :O2 AND O.FKTELA = P.FKTELA), "
                                          "EDITAR = (SELECT O.EDITAR FROM PEMISSOES O WHERE O.FKUSUARIO = :O3 AND O.FKTELA = P.FKTELA), "
                                          "INCLUIR = (SELECT O.INCLUIR FROM PEMISSOES O WHERE O.FKUSUARIO = :O4 AND O.FKTELA = P.FKTELA), "
                                          "VISIVEL = (SELECT O.VISIVEL FROM PEMISSOES O WHERE O.FKUSUARIO = :O5 AND O.FKTELA = P.FKTELA) "
                                          "WHERE P.FKUSUARIO = :DESTINO AND EXISTS "
                                          "(SELECT 1 FROM PEMISSOES O WHERE O.FKUSUARIO = :O6 AND O.FKTELA = P.FKTELA)"),
                           &tr);
        // The source user appears in six places, each with its own parameter name.
        for (int i = 1; i <= 6; ++i) atualiza.Param(QStringLiteral("O%1").arg(i)) = origem;
        atualiza.Param(QStringLiteral("DESTINO")) = destino;
        atualiza.Executar();
        // NOT EXISTS skips the screens the target already has, so no second row is added for them.
        // Both statements run under the same transaction.
        TConsulta insere(conexao,
                         QStringLiteral("INSERT INTO PEMISSOES (FKUSUARIO, FKTELA, VISUALIZAR, INCLUIR, EDITAR, EXCLUIR, VISIVEL) "
                                        "SELECT CAST(:DESTINO AS INTEGER), O.FKTELA, O.VISUALIZAR, O.INCLUIR, O.EDITAR, O.EXCLUIR, O.VISIVEL "
                                        "FROM PEMISSOES O WHERE O.FKUSUARIO = :ORIGEM AND NOT EXISTS "
                                        "(SELECT 1 FROM PEMISSOES P WHERE P.FKUSUARIO = :DESTINO2 AND P.FKTELA = O.FKTELA)"),
                         &tr);
        insere.Param(QStringLiteral("DESTINO")) = destino;
        insere.Param(QStringLiteral("DESTINO2")) = destino;
        insere.Param(QStringLiteral("ORIGEM")) = origem;
        insere.Executar();
    });
}

const QStringList& TPermissoes::Colunas() {
    static const QStringList c{QStringLiteral("VISUALIZAR"), QStringLiteral("INCLUIR"), QStringLiteral("EDITAR"),
                               QStringLiteral("EXCLUIR")};
    return c;
}

// Inactive users are listed too, unlike in TLoginAcesso::Usuarios.
QList<QPair<int, QString>> TPermissoes::Usuarios() const {
    TConsulta q(m_conexao, QStringLiteral("SELECT CODIGO, LOGIN FROM USUARIOS ORDER BY LOGIN"));
    q.Abrir();
    QList<QPair<int, QString>> r;
    for (q.Primeiro(); !q.Eof(); q.Proximo()) r.append({q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto()});
    return r;
}

QStringList TPermissoes::Abas() const {
    TConsulta q(m_conexao, QStringLiteral("SELECT TELA FROM TELAS WHERE NIVEL = 0 ORDER BY PAI"));
    q.Abrir();
    QStringList abas{QStringLiteral("Todos")};
    for (q.Primeiro(); !q.Eof(); q.Proximo()) {
        const QString tela = q.Campo(0).ComoTexto();
        // Drops a two-character prefix: "ABCD" shows as "CD", while "AB" is kept whole.
        abas << (tela.size() > 2 ? tela.mid(2) : tela);
    }
    return abas;
}

// Replaces the previous user's lines. The join leaves out permissions whose screen is not in
// TELAS.
void TPermissoes::Carregar(int usuario) {
    m_usuario = usuario;
    m_linhas.clear();
    TConsulta q(m_conexao, QStringLiteral("SELECT P.FKTELA, T.NOME, T.PAI, P.VISUALIZAR, P.INCLUIR, P.EDITAR, P.EXCLUIR "
                                          "FROM PEMISSOES P JOIN TELAS T ON T.CODIGO = P.FKTELA "
                                          "WHERE P.FKUSUARIO = :USUARIO ORDER BY T.NOME"));
    q.Param(QStringLiteral("USUARIO")) = usuario;
    q.Abrir();
    for (q.Primeiro(); !q.Eof(); q.Proximo())
        m_linhas.append({q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto(), q.Campo(2).ComoInteiro(),
                         q.Campo(3).ComoTexto(), q.Campo(4).ComoTexto(), q.Campo(5).ComoTexto(),
                         q.Campo(6).ComoTexto()});
}

// Returns copies, so changing them affects neither m_linhas nor the database.
QList<TLinhaPermissao> TPermissoes::Linhas(int aba) const {
    if (aba <= 0) return m_linhas;
    QList<TLinhaPermissao> r;
    for (const auto& l : m_linhas)
        if (l.pai == aba - 1) r.append(l);
    return r;
}

void TPermissoes::Gravar(const QList<int>& telas, const QString& coluna, const QString& valor) {
    // A column name cannot be a bound parameter and is joined into the SQL text, so it must pass
    // this check first.
    if (!Colunas().contains(coluna)) throw std::invalid_argument("coluna de permissao desconhecida");
    EmTransacaoPropria(m_conexao, [&](TTransacao& tr) {
        // The column comes from the fixed list above.
        TConsulta q(m_conexao, QStringLiteral("UPDATE PEMISSOES SET ") + coluna +
                                   QStringLiteral(" = :VALOR WHERE FKUSUARIO = :USUARIO AND FKTELA = :TELA"), &tr);
        // Only existing rows are updated; a screen without a row for this user gains none.
        for (int tela : telas) {
            q.Param(QStringLiteral("VALOR")) = valor;
            q.Param(QStringLiteral("USUARIO")) = m_usuario;
            q.Param(QStringLiteral("TELA")) = tela;
            q.Executar();
        }
    });
    // Runs after the transaction block, so an exception leaving it keeps the loaded lines at their
    // old values.
    for (auto& l : m_linhas)
        if (telas.contains(l.tela)) CampoDa(l, coluna) = valor;
}

// Anything other than "S" counts as off and turns to "S". Returns the new value, or an empty
// string when the screen is not among the loaded lines.
QString TPermissoes::Alternar(int tela, const QString& coluna) {
    for (auto& l : m_linhas) {
        if (l.tela != tela) continue;
        const QString novo = CampoDa(l, coluna) == QLatin1String("S") ? QStringLiteral("N") : QStringLiteral("S");
        Gravar({tela}, coluna, novo);
        return novo;
    }
    return {};
}

// Gathers the tab's screens first and saves them in one Gravar call, hence one transaction; tab 0
// covers all loaded lines.
void TPermissoes::MarcarColuna(const QString& coluna, bool marcar, int aba) {
    QList<int> telas;
    for (const auto& l : Linhas(aba)) telas << l.tela;
    Gravar(telas, coluna, marcar ? QStringLiteral("S") : QStringLiteral("N"));
}
