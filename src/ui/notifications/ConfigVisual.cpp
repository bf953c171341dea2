/*
 * Reads and writes the visual preferences over the connection from ConexaoDasPreferencias. Card
 * switches are held in memory as the set of hidden ids, loaded on first use and updated after each
 * write, while menu flags and favourites are queried afresh on each call. Reads that fail fall
 * back to a default, so the screens can still be drawn. Writes run inside EmTransacaoPropria, and
 * only the card write passes its failure on to the caller.
 */
#include "ui/notifications/ConfigVisual.h"

#include "core/data/ComandosDaAbertura.h"
#include "core/log/Log.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "ui/notifications/BancoPreferencias.h"


namespace {
const QString kArea = QStringLiteral("Principal");
// Card ids pass through here before entering or searching FDesligados, so " os " and "OS" are the
// same card.
QString Chave(const QString& s) { return s.trimmed().toUpper(); }
QString Msg(const std::exception& e) { return QString::fromUtf8(e.what()); }
}

// ---- Home cards --------------------------------------------------------

TConfigCards& TConfigCards::Instancia() {
    static TConfigCards instancia;
    return instancia;
}

// The order here matters: the settings window lays out its check boxes in it and pairs them with
// entries by index when saving. Id is the key stored in PAINEL_CARD_CONFIG, so changing one
// detaches the card from its saved rows.
QList<TCardPainel> TConfigCards::Catalogo() {
    return {
        {"OS", "pnl_os", "MnServicos", "Ordem de Serviços"},
        {"VENDAS", "pnl_vendas", "MnListadeVendas", "Vendas"},
        {"TICKET", "pnl_ticket", "NovoDashboard1", "Ticket Médio"},
        {"PESSOAS", "pnl_contatos", "MnContatos", "Pessoas"},
        {"PRODUTOS", "pnl_produtos", "MnProdutos", "Produtos"},
        {"PDV", "pnl_pdv", "MnPDV", "P.D.V"},
        {"ORCAMENTO", "pnl_orcamento", "MnOrcamento", "Orçamentos"},
        {"CPAGAR", "pnl_contas_pagar", "MnContasPagar", "Contas a Pagar"},
        {"CRECEBER", "pnl_contas_receber", "MnContasReceber", "Contas a Receber"},
        {"NFSE", "pnl_nfse", "MnNFSeEmitidas", "NFS-e"},
        {"NFE", "pnl_nfe", "MnNFe", "NF-e"},
        {"NFCE", "pnl_nfce", "MnNFCe", "NFC-e"},
    };
}

namespace {
// Recarregar runs this same text, so the statement declared for after the login and the one
// executed later cannot drift apart.
const TComandoDaAbertura kCardsDaEmpresa{TMomentoDaAbertura::DepoisDoLogin,
    QStringLiteral("select ID, ATIVO from PAINEL_CARD_CONFIG where FK_EMPRESA = :EMP")};
}

void TConfigCards::Recarregar() {
    FDesligados.clear();
    // Set before the query, so a failing database is not asked again at each Habilitado call;
    // cards not read as hidden then count as visible.
    FCarregada = true;
    try {
        TConsulta q(ConexaoDasPreferencias(), kCardsDaEmpresa.Texto());
        q.Param(QStringLiteral("EMP")).ComoInteiro(EmpresaDasPreferencias());
        q.Abrir();
        // Only "N", in either case, hides a card; other values, like a card without a row, leave
        // it visible.
        for (q.Primeiro(); !q.Eof(); q.Proximo())
            if (q.Campo(1).ComoTexto().trimmed().compare("N", Qt::CaseInsensitive) == 0)
                FDesligados.insert(Chave(q.Campo(0).ComoTexto()));
    } catch (const std::exception& e) {
        LogAviso(kArea, QStringLiteral("config dos cards indisponivel"), Msg(e));
    }
}

// An id with no row, even one outside the catalogue, comes back as enabled.
bool TConfigCards::Habilitado(const QString& aId) {
    if (!FCarregada) Recarregar();
    return !FDesligados.contains(Chave(aId));
}

// The database goes first and the set in memory second. When the write throws, the set is left
// alone and keeps showing the last saved state.
void TConfigCards::Definir(const QString& aId, bool aValor) {
    const QString id = Chave(aId);
    try {
        TConexao& c = ConexaoDasPreferencias();
        EmTransacaoPropria(c, [&](TTransacao& tr) {
            // Matching on company and id replaces the card's existing row instead of adding
            // another. Turning a card on stores "S"; it does not delete the row.
            TConsulta q(c, "update or insert into PAINEL_CARD_CONFIG (FK_EMPRESA, ID, ATIVO) values (:EMP, :ID, :AT) "
                           "matching (FK_EMPRESA, ID)", &tr);
            q.Param(QStringLiteral("EMP")).ComoInteiro(EmpresaDasPreferencias());
            q.Param(QStringLiteral("ID")).ComoTexto(id);
            q.Param(QStringLiteral("AT")).ComoTexto(aValor ? "S" : "N");
            q.Executar();
        });
    } catch (const std::exception& e) {
        LogErro(kArea, "gravar config do card " + id, Msg(e));
        throw;
    }
    // A first load here normally brings the row just written, and the change below then repeats it
    // without effect. It still matters when that load failed and left the set empty.
    if (!FCarregada) Recarregar();
    if (aValor) FDesligados.remove(id);
    else FDesligados.insert(id);
}

// The visible count picks singular or plural, not the total: 1 of 12 gives "1 de 12 card visível",
// 0 of 12 gives "0 de 12 cards visíveis".
QString TextoDoSeloDeCards(int visiveis, int total) {
    return visiveis == 1 ? QStringLiteral("%1 de %2 card visível").arg(visiveis).arg(total)
                         : QStringLiteral("%1 de %2 cards visíveis").arg(visiveis).arg(total);
}

// ---- Side-menu flags ---------------------------------------------------

namespace {
// The column names are these fixed constants, never user text.
struct TFlagMenu {
    const char* coluna;
    // Answer given when there is no company, no row, a null column or a failed read.
    bool padrao;
};
constexpr TFlagMenu kLigado{"MENU_LATERAL", false};
constexpr TFlagMenu kRecolhido{"MENU_LATERAL_RECOLHIDO", false};
constexpr TFlagMenu kAuto{"MENU_LATERAL_AUTO", false};
constexpr TFlagMenu kAtalhos{"MENU_LATERAL_ATALHOS", true};
constexpr TFlagMenu kPastilhas{"MENU_LATERAL_PASTILHAS", true};

// A column name cannot be a bound parameter, so it is placed in the text; kAuto gives "select
// MENU_LATERAL_AUTO from EMPRESA where CODIGO = :C".
QString TextoDaFlag(const TFlagMenu& f) { return QStringLiteral("select %1 from EMPRESA where CODIGO = :C").arg(QLatin1String(f.coluna)); }
// The side menu's switch is read at the opening.
const TComandoDaAbertura kLeituraDoLigado{TMomentoDaAbertura::DepoisDoLogin, TextoDaFlag(kLigado)};

bool LerFlag(const TFlagMenu& f) {
    try {
        const int empresa = EmpresaDasPreferencias();
        if (empresa == 0) return f.padrao;
        TConsulta q(ConexaoDasPreferencias(), TextoDaFlag(f));
        q.Param(QStringLiteral("C")).ComoInteiro(empresa);
        q.Abrir();
        if (q.Vazia()) return f.padrao;
        q.Primeiro();
        if (q.Campo(0).EhNulo()) return f.padrao;
        // Once a value exists the default no longer counts: anything but "S", blank text included,
        // reads as off, even for kAtalhos and kPastilhas.
        return q.Campo(0).ComoTexto().trimmed().toUpper() == QLatin1String("S");
    } catch (const std::exception&) {
        return f.padrao;
    }
}

// Failures are logged and not raised, and company 0 returns without writing, so the caller cannot
// tell from here whether the value was stored.
void GravarFlag(const TFlagMenu& f, bool valor) {
    const QString coluna = QLatin1String(f.coluna);
    try {
        const int empresa = EmpresaDasPreferencias();
        if (empresa == 0) return;
        TConexao& c = ConexaoDasPreferencias();
        EmTransacaoPropria(c, [&](TTransacao& tr) {
            TConsulta q(c, QStringLiteral("update EMPRESA set %1 = :V where CODIGO = :C").arg(coluna), &tr);
            q.Param(QStringLiteral("V")).ComoTexto(valor ? "S" : "N");
            q.Param(QStringLiteral("C")).ComoInteiro(empresa);
            q.Executar();
        });
    } catch (const std::exception& e) {
        LogErro(kArea, "gravar " + coluna, Msg(e));
    }
}
}


// Each getter runs its own select; a caller that needs a flag repeatedly should keep the result.
bool TConfigMenuLateral::Ligado() { return LerFlag(kLigado); }
bool TConfigMenuLateral::Recolhido() { return LerFlag(kRecolhido); }
bool TConfigMenuLateral::AutoRecolher() { return LerFlag(kAuto); }
bool TConfigMenuLateral::Atalhos() { return LerFlag(kAtalhos); }
bool TConfigMenuLateral::Pastilhas() { return LerFlag(kPastilhas); }
void TConfigMenuLateral::DefinirLigado(bool aValor) { GravarFlag(kLigado, aValor); }
void TConfigMenuLateral::DefinirRecolhido(bool aValor) { GravarFlag(kRecolhido, aValor); }
void TConfigMenuLateral::DefinirAutoRecolher(bool aValor) { GravarFlag(kAuto, aValor); }
void TConfigMenuLateral::DefinirAtalhos(bool aValor) { GravarFlag(kAtalhos, aValor); }
void TConfigMenuLateral::DefinirPastilhas(bool aValor) { GravarFlag(kPastilhas, aValor); }

// ---- Favourites --------------------------------------------------------

QStringList TMenuFavorito::Lista() {
    QStringList r;
    try {
        const int empresa = EmpresaDasPreferencias(), usuario = UsuarioDasPreferencias();
        if (empresa == 0 || usuario == 0) return r;
        TConsulta q(ConexaoDasPreferencias(), "select MENU from MENU_FAVORITO where FK_EMPRESA = :E and FK_USUARIO = :U "
                                              "order by ORDEM, MENU");
        q.Param(QStringLiteral("E")).ComoInteiro(empresa);
        q.Param(QStringLiteral("U")).ComoInteiro(usuario);
        q.Abrir();
        for (q.Primeiro(); !q.Eof(); q.Proximo()) r.append(q.Campo(0).ComoTexto().trimmed());
    } catch (const std::exception&) {
        // Drops the rows read before the failure, so the caller gets a whole list or an empty one.
        r.clear();
    }
    return r;
}

// Pinning deletes and reinserts, so a screen has one row per user and pinning it again moves it to
// the end.
void TMenuFavorito::Definir(const QString& aMenu, bool aLigar) {
    const QString menu = aMenu.trimmed();
    if (menu.isEmpty()) return;
    try {
        const int empresa = EmpresaDasPreferencias(), usuario = UsuarioDasPreferencias();
        if (empresa == 0 || usuario == 0) return;
        TConexao& c = ConexaoDasPreferencias();
        EmTransacaoPropria(c, [&](TTransacao& tr) {
            const auto chave = [&](TConsulta& q) {
                q.Param(QStringLiteral("E")).ComoInteiro(empresa);
                q.Param(QStringLiteral("U")).ComoInteiro(usuario);
            };
            TConsulta apagar(c, "delete from MENU_FAVORITO where FK_EMPRESA = :E and FK_USUARIO = :U and MENU = :M",
                             &tr);
            chave(apagar);
            apagar.Param(QStringLiteral("M")).ComoTexto(menu);
            apagar.Executar();
            // Leaves only the lambda: the delete stands and the log line after the transaction
            // still runs.
            if (!aLigar) return;
            // Counts after the delete. With orders 1, 2 and 3, pinning the second again gives 4,
            // while pinning the third again gives 3. An empty list starts at 1.
            TConsulta ordem(c, "select coalesce(max(ORDEM), 0) + 1 from MENU_FAVORITO "
                               "where FK_EMPRESA = :E and FK_USUARIO = :U", &tr);
            chave(ordem);
            ordem.Abrir();
            ordem.Primeiro();
            TConsulta inserir(c, "insert into MENU_FAVORITO (FK_EMPRESA, FK_USUARIO, MENU, ORDEM) "
                                 "values (:E, :U, :M, :O)", &tr);
            chave(inserir);
            inserir.Param(QStringLiteral("M")).ComoTexto(menu);
            inserir.Param(QStringLiteral("O")).ComoInteiro(ordem.Campo(0).ComoInteiro());
            inserir.Executar();
        });
        LogInfo(kArea, aLigar ? QStringLiteral("favorito fixado") : QStringLiteral("favorito solto"), menu);
    } catch (const std::exception& e) {
        LogErro(kArea, "favorito " + menu, Msg(e));
    }
}
