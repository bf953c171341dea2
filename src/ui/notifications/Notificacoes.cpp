#include "ui/notifications/Notificacoes.h"

#include "core/log/Log.h"
#include "platform/base/PastaDoPrograma.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "platform/db/Transacao.h"
#include "ui/grid/PinturaGrade.h"
#include "ui/notifications/BancoPreferencias.h"
#include "ui/notifications/MenuNovidades.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <algorithm>
#include <stdexcept>

namespace {
const QString kArea = QStringLiteral("Notificacoes");
TFontesNotificacoes g_fontes;
std::unique_ptr<TCentralNotificacoes> g_central;

QString Chave(const QString& s) { return s.trimmed().toUpper(); }
QDate Hoje() { return Relogio::Agora().date(); }
QString Msg(const std::exception& e) { return QString::fromUtf8(e.what()); }

TConexao& Conexao() { return ConexaoDasPreferencias(); }
int Empresa() { return EmpresaDasPreferencias(); }

template <class F> auto Ou(const std::function<F>& f, decltype(std::declval<std::function<F>>()()) padrao) {
    return f ? f() : padrao;
}

// Runs a settings write on its own committed transaction.
void Gravar(const QString& sql, const QString& id, const std::function<void(TConsulta&)>& extra = {}) {
    TConexao& c = Conexao();
    EmTransacaoPropria(c, [&](TTransacao& tr) {
        TConsulta q(c, sql, &tr);
        q.Param(QStringLiteral("EMP")).ComoInteiro(Empresa());
        q.Param(QStringLiteral("ID")).ComoTexto(id);
        if (extra) extra(q);
        q.Executar();
    });
}

QString Dinheiro(const Decimal& v) { return FormatarNumero(QVariant::fromValue(v), QStringLiteral("R$ #,##0.00")); }
QString Data(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
}

// ---- The notification --------------------------------------------------

TNotificacao::TNotificacao(const QString& aId, TNivelNotificacao aNivel, const QString& aTitulo,
                           const QString& aDetalhe, const QString& aTextoAcao, const QString& aAcaoMenu, bool aFixa)
    : Id(Chave(aId)), Nivel(aNivel), Titulo(aTitulo), Detalhe(aDetalhe), TextoAcao(aTextoAcao), AcaoMenu(aAcaoMenu),
      Quando(Relogio::Agora()), Fixa(aFixa) {}

// ---- The evaluators ----------------------------------------------------

// One evaluation's queries and the catalogue's conditions, in evaluation order.
class TAvaliacao {
public:
    // Evaluates into the centre, taking the reads already made from `lidas`.
    TAvaliacao(TCentralNotificacoes& c, const TLeiturasNotificacoes* lidas) : m_c(&c), m_lidas(lidas) {}
    // Only reads, on `conexao`, into `anotar`: nothing is evaluated, published or logged.
    TAvaliacao(TConexao& conexao, int empresa, TLeiturasNotificacoes& anotar)
        : m_conexao(&conexao), m_empresa(empresa), m_anotar(&anotar) {}

    void Rodar() {
        Guardar(&TAvaliacao::Certificado, false, "certificado", false);
        Guardar(&TAvaliacao::NfceContingencia, false, "contingencia");
        Guardar(&TAvaliacao::Rejeitadas, false, "rejeitadas");
        Guardar(&TAvaliacao::NfeAberta, false, "nfe aberta");
        Guardar(&TAvaliacao::MdfeAberto, false, "mdfe");
        Guardar(&TAvaliacao::Migracao, true, "migracoes indisponivel");
        Guardar(&TAvaliacao::Atualizacao, true, "atualizacao", false);
        Guardar(&TAvaliacao::Ibpt, true, "ibpt indisponivel");
        Guardar(&TAvaliacao::NfceNumero, true, "numero pendente da nfc-e indisponivel");
        Guardar(&TAvaliacao::NfeContingencia, false, "contingencia da nf-e");
        Guardar(&TAvaliacao::NfeNumero, true, "numero pendente da nf-e indisponivel");
        Guardar(&TAvaliacao::TransporteContingencia, true, "contingencia do ct-e/mdf-e indisponivel");
        Guardar(&TAvaliacao::TransporteNumero, true, "numero pendente do ct-e/mdf-e indisponivel");
        Guardar(&TAvaliacao::Zap, true, "falador indisponivel");
        Guardar(&TAvaliacao::Receber, false, "creceber");
        Guardar(&TAvaliacao::Pagar, false, "cpagar");
        Guardar(&TAvaliacao::Orcamentos, false, "orcamentos");
        Guardar(&TAvaliacao::OsAtrasada, true, "os indisponivel");
        Guardar(&TAvaliacao::Recorrencia, true, "recorrencia indisponivel", false);
        Guardar(&TAvaliacao::SemNcm, false, "produto sem ncm");
        Guardar(&TAvaliacao::Estoque, false, "estoque");
        Guardar(&TAvaliacao::Backup, true, "backup", false);
        Guardar(&TAvaliacao::Novidades, true, "novidades", false);
    }

private:
    using Avaliador = void (TAvaliacao::*)();
    // `leBanco` false: the evaluator reads the program's own state (the data
    // module, the updater, files), never run by a reading apart.
    void Guardar(Avaliador f, bool aviso, const char* evento, bool leBanco = true) {
        if (m_anotar && !leBanco) return;
        try {
            (this->*f)();
        } catch (const std::exception& e) {
            if (!m_anotar) (aviso ? LogAviso : LogErro)(kArea, QString::fromUtf8(evento), Msg(e));
        }
    }

    void Add(const QString& id, TNivelNotificacao n, const QString& titulo, const QString& detalhe,
             const QString& acao, const QString& menu, bool fixa = false) {
        if (m_c && m_c->Habilitada(id)) m_c->Acrescentar(id, n, titulo, detalhe, acao, menu, fixa);
    }

    // The statement opened on the reading's connection (or the centre's).
    std::unique_ptr<TConsulta> Abrir(const QString& sql) {
        auto q = std::make_unique<TConsulta>(m_anotar ? *m_conexao : Conexao(), sql);
        if (sql.contains(QStringLiteral(":EMP"))) q->Param(QStringLiteral("EMP")).ComoInteiro(m_anotar ? m_empresa : Empresa());
        q->Abrir();
        return q;
    }

    // First row of a counting query: the count (-1 without a row) and the companion value.
    using TContagem = TLeiturasNotificacoes::TContagem;
    TContagem Ler(const QString& sql) {
        if (m_lidas && m_lidas->contagens.contains(sql)) return m_lidas->contagens.value(sql);
        const std::unique_ptr<TConsulta> q = Abrir(sql);
        TContagem r;
        if (!q->Vazia()) {
            q->Primeiro();
            r.n = q->Campo(0).EhNulo() ? 0 : static_cast<int>(q->Campo(0).ComoInteiro());
            if (q->NomesDosCampos().size() > 1 && !q->Campo(1).EhNulo()) r.valor = q->Campo(1).ComoDecimal();
        }
        if (m_anotar) m_anotar->contagens.insert(sql, r);
        return r;
    }
    int Contar(const QString& sql) { return Ler(sql).n; }

    // The first column of the first row as text; none without a row.
    std::optional<QString> LerTexto(const QString& sql) {
        if (m_lidas && m_lidas->textos.contains(sql)) return m_lidas->textos.value(sql);
        const std::unique_ptr<TConsulta> q = Abrir(sql);
        std::optional<QString> r;
        if (!q->Vazia()) {
            q->Primeiro();
            r = q->Campo(0).ComoTexto();
        }
        if (m_anotar) m_anotar->textos.insert(sql, r);
        return r;
    }

    void Certificado() {
        const QString texto = Ou(g_fontes.validadeCertificado, QString()).trimmed();
        if (texto.isEmpty()) return;
        QDate v = QDate::fromString(texto, QStringLiteral("dd/MM/yyyy"));
        if (!v.isValid()) v = QLocale().toDate(texto, QLocale::ShortFormat);
        if (!v.isValid()) return;
        const QString id = QStringLiteral("CERT_VENCIDO"), acao = QStringLiteral("Central de Configurações"),
                      menu = QStringLiteral("MnCentralConfig");
        const auto crit = TNivelNotificacao::nvCritico;
        if (v < Hoje()) {
            Add(id, crit, QStringLiteral("Certificado digital VENCIDO"),
                "Venceu em " + Data(v) + ". Nenhum documento fiscal será autorizado até a renovação.", acao, menu, true);
            return;
        }
        const int d = static_cast<int>(Hoje().daysTo(v));
        if (d <= 3)
            Add(id, crit, QStringLiteral("Certificado vence em %1 dia(s)").arg(d),
                "Vencimento em " + Data(v) + ". Renove agora para não parar a emissão.", acao, menu, true);
        else if (d <= 15)
            Add(id, d <= 7 ? TNivelNotificacao::nvAviso : TNivelNotificacao::nvInfo,
                QStringLiteral("Certificado vence em %1 dias").arg(d), "Vencimento em " + Data(v) + ".", acao, menu);
    }

    void NfceContingencia() {
        const int n = Contar("select count(*) from NFCE_MASTER where SITUACAO = 'O' and FKEMPRESA = :EMP "
                             "and MODELO = '65' and coalesce(NUMERO, 0) > 0");
        if (n > 0)
            Add("NFCE_CONTINGENCIA", TNivelNotificacao::nvCritico, QStringLiteral("%1 NFC-e em contingência").arg(n),
                "Transmita em até 24 horas da emissão para não perder a autorização.", "Abrir NFC-e", "MnNFCe", true);
    }

    void Rejeitadas() {
        const int n = Contar("select count(*) from NFCE_MASTER where SITUACAO = 'R' and FKEMPRESA = :EMP "
                             "and MODELO = '65' and coalesce(NUMERO, 0) > 0 "
                             "and DATA_EMISSAO >= dateadd(-60 day to current_date)");
        if (n > 0)
            Add("DOC_REJEITADO", TNivelNotificacao::nvAviso,
                QStringLiteral("%1 NFC-e rejeitada(s) nos últimos %2 dias").arg(n).arg(60),
                "O número foi consumido e a nota não foi autorizada. Corrija e retransmita.", "Abrir NFC-e", "MnNFCe");
    }

    void NfeAberta() {
        const int n = Contar("select count(*) from NFE_MASTER where SITUACAO = '1' and FKEMPRESA = :EMP "
                             "and coalesce(NUMERO, 0) > 0 and DATA_EMISSAO >= dateadd(-60 day to current_date) "
                             "and DATA_EMISSAO <= dateadd(-2 day to current_date)");
        if (n > 0)
            Add("NFE_ABERTA", TNivelNotificacao::nvAviso, QStringLiteral("%1 NF-e em aberto há mais de 2 dias").arg(n),
                QStringLiteral("Digitada(s) nos últimos %1 dias e ainda não transmitida(s).").arg(60), "Abrir NF-e",
                "MnNFe");
    }

    void MdfeAberto() {
        const int n = Contar("select count(*) from MDFE_MASTER where SITUACAO = 'T' and FK_EMPRESA = :EMP "
                             "and DATA_EMISSAO is not null and (current_date - DATA_EMISSAO) > 30 "
                             "and not (coalesce(XML, '') containing '<tpAmb>2</tpAmb>')");
        if (n > 0)
            Add("MDFE_ABERTO", TNivelNotificacao::nvCritico, QStringLiteral("%1 MDF-e sem encerramento").arg(n),
                "Transmitido há mais de 30 dias. Encerre para evitar multa em fiscalização.", "Abrir MDF-e", "MnMDFe",
                true);
    }

    void Migracao() {
        const int n = Contar("select count(*) from SCHEMA_MIGRACAO where SITUACAO = 'E'");
        if (n > 0)
            Add("MIGRACAO", TNivelNotificacao::nvCritico, QStringLiteral("%1 migração(ões) de banco com erro").arg(n),
                "O banco pode estar sem coluna que o sistema espera. Veja o detalhe e a mensagem.", "Estado do banco",
                "MnEstadoBanco", true);
    }

    void Atualizacao() {
        const QString v = Ou(g_fontes.versaoPronta, QString()).trimmed();
        if (!v.isEmpty())
            Add("ATUALIZACAO", TNivelNotificacao::nvInfo, "Versão " + v + " pronta para instalar",
                "Já está baixada e conferida. A troca leva alguns segundos e acontece ao fechar o sistema.",
                "Instalar agora", "MnAtualiza");
    }

    void Ibpt() {
        const std::optional<QString> vigencia = LerTexto("select first 1 VIGENCIAFIM from IBPT where CODIGO <> '00000000'");
        if (!m_c) return;
        const QString acao = QStringLiteral("Importar IBPT"), menu = QStringLiteral("MnIBPT");
        if (!vigencia) {
            Add("IBPT", TNivelNotificacao::nvAviso, QStringLiteral("Tabela IBPT não importada"),
                "No caixa e na NFS-e o valor aproximado dos tributos (Lei 12.741) sai zerado, e a NF-e para em cada "
                "item com \"o NCM não está na tabela IBPT\".",
                acao, menu);
            return;
        }
        const QString texto = vigencia->trimmed();
        QDate fim = QDate::fromString(texto, QStringLiteral("d/M/yyyy"));
        if (!fim.isValid()) fim = QLocale().toDate(texto, QLocale::ShortFormat);
        if (!fim.isValid()) {
            LogAviso(kArea, QStringLiteral("ibpt: vigencia ilegivel"),
                     "\"" + texto + "\" -- o aviso de tabela vencida nao e avaliado");
            return;
        }
        if (fim < Hoje())
            Add("IBPT", TNivelNotificacao::nvAviso, QStringLiteral("Tabela IBPT vencida"),
                "Vigência terminou em " + Data(fim) + ". Baixe a versão nova no site do IBPT e importe.", acao, menu);
    }

    void NfceNumero() {
        const int n = Contar("select count(*) from NFCE_NUMERO_PENDENTE where SITUACAO = 'X'");
        if (n > 0)
            Add("NFCE_NUMERO", TNivelNotificacao::nvAviso, QStringLiteral("NFC-e sem resposta precisa de atenção"),
                QString::number(n) +
                    " número(s) de NFC-e cujo envio ficou sem resposta da Sefaz não puderam ser resolvidos "
                    "automaticamente. O motivo de cada um está no log do dia (Fiscal.log); procure o contador ou o "
                    "suporte.",
                "Abrir NFC-e", "MnNFCe");
    }

    void NfeContingencia() {
        const int n = Contar("select count(*) from NFE_MASTER where SITUACAO = '7' and FKEMPRESA = :EMP "
                             "and coalesce(NUMERO, 0) > 0");
        if (n > 0)
            Add("NFE_CONTINGENCIA", TNivelNotificacao::nvCritico, QStringLiteral("%1 NF-e em contingência").arg(n),
                "Transmita assim que a Sefaz voltar (aba Contingência, Alterar e Transmitir). EPEC sem a nota por mais "
                "de 168 horas bloqueia novos EPEC.",
                "Abrir NF-e", "MnNFe", true);
    }

    void NfeNumero() {
        const QString base = "select count(*) from NFE_NUMERO_PENDENTE where FKEMPRESA = :EMP and SITUACAO = ";
        const int x = Contar(base + "'X'"), p = Contar(base + "'P'");
        // Numbers the counter gave out that never became a note: only the
        // user can void them (console, Inutilizar), so they are not left to the automatic pass.
        const int r = Contar("select count(*) from NFE_NUMERO_RESERVADO where FKEMPRESA = :EMP and SITUACAO = 'P'");
        const QString aInutilizar =
            r > 0 ? QString::number(r) +
                        " número(s) de NF-e saíram do contador sem virar nota (o programa parou ou a gravação falhou). "
                        "Inutilize-os na Sefaz pela tela da NF-e (F5 · Inutilizar) para não deixar buraco na faixa; o "
                        "número e a série de cada um estão no log do dia (Fiscal.log)."
                  : QString();
        if (x > 0)
            Add("NFE_NUMERO", TNivelNotificacao::nvAviso, QStringLiteral("NF-e sem resposta precisa de atenção"),
                QString::number(x) +
                    " número(s) de NF-e enviados sem resposta antes da contingência não puderam ser regularizados "
                    "sozinhos. O motivo de cada um está no NFe.log; procure o contador ou o suporte." +
                    (r > 0 ? QStringLiteral(" ") + aInutilizar : QString()),
                "Abrir NF-e", "MnNFe");
        else if (r > 0)
            Add("NFE_NUMERO", TNivelNotificacao::nvAviso, QStringLiteral("%1 número(s) de NF-e a inutilizar").arg(r),
                aInutilizar, "Abrir NF-e", "MnNFe");
        else if (p > 0)
            Add("NFE_NUMERO", TNivelNotificacao::nvInfo, QStringLiteral("%1 número(s) de NF-e a regularizar").arg(p),
                "Enviados sem resposta antes da contingência: o sistema os inutiliza ou cancela na próxima NF-e "
                "autorizada pela Sefaz.",
                "Abrir NF-e", "MnNFe");
    }

    struct TDocTransporte {
        const char* chave;
        const char* nome;
        const char* tabela;
        const char* colunaEmpresa;
        const char* menu;
        const char* modelo;
        const char* log;
    };
    static constexpr TDocTransporte kCte{"CTE", "CT-e", "CTE_MASTER", "FKEMPRESA", "MnCTE", "57", "CTe.log"};
    static constexpr TDocTransporte kMdfe{"MDFE", "MDF-e", "MDFE_MASTER", "FK_EMPRESA", "MnMDFe", "58", "MDFe.log"};

    void TransporteContingencia() {
        for (const TDocTransporte& d : {kCte, kMdfe}) {
            const QString nome = QString::fromUtf8(d.nome);
            // Table and column names come from the two fixed entries above.
            const TContagem c = Ler(QStringLiteral("select count(*), sum(iif(DH_CONTINGENCIA < dateadd(-168 hour to "
                                                   "localtimestamp), 1, 0)) from %1 where SITUACAO = 'O' and %2 = :EMP")
                                        .arg(QString::fromUtf8(d.tabela), QString::fromUtf8(d.colunaEmpresa)));
            if (c.n <= 0) continue;
            const int vencidas = static_cast<int>(c.valor.Arredondado(0).Mantissa());
            QString detalhe = vencidas > 0 ? QStringLiteral("%1 com o prazo de 168 horas vencido. ").arg(vencidas)
                                           : QString();
            detalhe += "Transmita assim que a Sefaz voltar (aba Contingência, Alterar e Transmitir): o prazo é de 168 "
                       "horas da emissão.";
            Add(QString::fromUtf8(d.chave) + "_CONTINGENCIA", TNivelNotificacao::nvCritico,
                QStringLiteral("%1 %2 em contingência").arg(c.n).arg(nome), detalhe, "Abrir " + nome,
                QString::fromUtf8(d.menu), true);
        }
    }

    void TransporteNumero() {
        for (const TDocTransporte& d : {kCte, kMdfe}) {
            const QString nome = QString::fromUtf8(d.nome);
            const QString base = QStringLiteral("select count(*) from DFE_NUMERO_PENDENTE where FKEMPRESA = :EMP "
                                                "and MODELO = '%1' and SITUACAO = ")
                                     .arg(QString::fromUtf8(d.modelo));
            const int x = Contar(base + "'X'"), p = Contar(base + "'P'");
            const QString id = QString::fromUtf8(d.chave) + "_NUMERO";
            if (x > 0)
                Add(id, TNivelNotificacao::nvAviso, nome + " sem resposta precisa de atenção",
                    QString::number(x) + " número(s) de " + nome +
                        " enviados sem resposta antes da contingência não puderam ser regularizados sozinhos. O "
                        "motivo de cada um está no " +
                        QString::fromUtf8(d.log) + "; procure o contador ou o suporte.",
                    "Abrir " + nome, QString::fromUtf8(d.menu));
            else if (p > 0)
                Add(id, TNivelNotificacao::nvInfo, QStringLiteral("%1 número(s) de %2 a regularizar").arg(p).arg(nome),
                    "Enviados sem resposta antes da contingência: o sistema os cancela, se tiverem sido autorizados, "
                    "na próxima transmissão com a Sefaz no ar.",
                    "Abrir " + nome, QString::fromUtf8(d.menu));
        }
    }

    void Zap() {
        const int falhas = Contar("select count(*) from MENSAGEM_ZAP where STATUS = 'FALHA' "
                                  "and DATA >= dateadd(-7 day to current_date)");
        if (falhas > 0)
            Add("ZAP_FALHA", TNivelNotificacao::nvAviso,
                QStringLiteral("%1 mensagem(ns) não entregue(s) no WhatsApp").arg(falhas),
                "A fila do Falador não retenta. Reenvie pelo sistema.", "Falador", "MnWhatsApp");
        const int paradas = Contar("select count(*) from MENSAGEM_ZAP where STATUS = 'PENDENTES' "
                                   "and DATA >= dateadd(-60 day to current_date) "
                                   "and DATA <= dateadd(-1 day to current_date)");
        if (paradas > 0)
            Add("ZAP_FALHA", TNivelNotificacao::nvAviso, QStringLiteral("%1 mensagem(ns) parada(s) na fila").arg(paradas),
                "Aguardando desde ontem. O Falador pode estar fechado ou desconectado.", "Falador", "MnWhatsApp");
    }

    void Receber() {
        const TContagem c = Ler("select count(*), coalesce(sum(VL_RESTANTE), 0) from CRECEBER where FKEMPRESA = :EMP "
                                "and not (SITUACAO = 'T') and DTVENCIMENTO < current_date "
                                "and coalesce(VL_RESTANTE, 0) > 0");
        if (c.n > 0)
            Add("CRECEBER", TNivelNotificacao::nvAviso, QStringLiteral("%1 título(s) vencido(s) a receber").arg(c.n),
                "Saldo devedor em atraso: " + Dinheiro(c.valor) +
                    " (o card do painel usa outra janela e soma o valor cheio).",
                "Contas a receber", "MnContasReceber");
    }

    void Pagar() {
        const QString base = "select count(*), coalesce(sum(coalesce(VL_RESTANTE, VALOR)), 0) from CPAGAR "
                             "where FKEMPRESA = :EMP and SITUACAO = 'A' and DTVENCIMENTO ";
        const TContagem hoje = Ler(base + "= current_date");
        if (hoje.n > 0)
            Add("CPAGAR", TNivelNotificacao::nvAviso, QStringLiteral("%1 conta(s) a pagar vence(m) hoje").arg(hoje.n),
                "Total do dia: " + Dinheiro(hoje.valor) + ".", "Contas a pagar", "MnContasPagar");
        const TContagem atraso = Ler(base + "< current_date");
        if (atraso.n > 0)
            Add("CPAGAR", TNivelNotificacao::nvAviso, QStringLiteral("%1 conta(s) a pagar em atraso").arg(atraso.n),
                "Saldo devedor vencido: " + Dinheiro(atraso.valor) + ".", "Contas a pagar", "MnContasPagar");
    }

    void Orcamentos() {
        const int n = Contar("select count(*) from ORCAMENTO where FKEMPRESA = :EMP and SITUACAO = 'A' "
                             "and (DATA + VALIDADE) between current_date and dateadd(3 day to current_date)");
        if (n > 0)
            Add("ORCAMENTO", TNivelNotificacao::nvInfo, QStringLiteral("%1 orçamento(s) expira(m) em até 3 dias").arg(n),
                "Boa hora para retomar o contato com o cliente.", "Lista de orçamentos", "MnListadeOrcamento");
    }

    void OsAtrasada() {
        const int n = Contar("select count(*) from OS_MASTER where FK_EMPRESA = :EMP and SITUACAO in ('A', 'O') "
                             "and PREVISAO_ENTREGA is not null and PREVISAO_ENTREGA < current_date");
        if (n > 0)
            Add("OS_ATRASADA", TNivelNotificacao::nvAviso, QStringLiteral("%1 O.S. com prazo estourado").arg(n),
                "A previsão de entrega já passou e a O.S. continua aberta.", "Ordens de serviço", "MnServicos");
    }

    void Recorrencia() {
        if (Ou(g_fontes.naCopiaLocal, false) || !g_fontes.gerarOSRecorrentes) return;
        const TResultadoRecorrencia r = g_fontes.gerarOSRecorrentes();
        if (!r.ok)
            Add("OS_RECORRENCIA", TNivelNotificacao::nvAviso, QStringLiteral("Recorrência de O.S. falhou"),
                r.mensagem.left(220), "Ordens de serviço", "MnServicos");
        else if (r.geradas > 0)
            Add("OS_RECORRENCIA", TNivelNotificacao::nvSucesso,
                QStringLiteral("%1 O.S. gerada(s) por recorrência").arg(r.geradas),
                "Contratos vencidos hoje já viraram ordem de serviço.", "Ordens de serviço", "MnServicos");
    }

    static QString ProdutosAtivos(const QString& condicao) {
        return "select count(*) from PRODUTO where EMPRESA = :EMP and ATIVO = 'S' and coalesce(SERVICO, 'N') <> 'S' "
               "and " +
               condicao;
    }

    void SemNcm() {
        const int n = Contar(ProdutosAtivos("(NCM is null or trim(NCM) = '')"));
        if (n > 0)
            Add("PRODUTO_SEM_NCM", TNivelNotificacao::nvAviso, QStringLiteral("%1 produto(s) ativo(s) sem NCM").arg(n),
                "A SEFAZ rejeita o documento que levar esses itens.", "Produtos", "MnProdutos");
    }

    void Estoque() {
        const int negativos = Contar(ProdutosAtivos("coalesce(QTD_ATUAL, 0) < 0"));
        if (negativos > 0)
            Add("ESTOQUE", TNivelNotificacao::nvAviso, QStringLiteral("%1 produto(s) com estoque negativo").arg(negativos),
                "Saiu mais do que entrou: entrada não lançada ou baixa duplicada.", "Estoque negativo",
                "MnEstoqueNegativo");
        const int abaixo = Contar(ProdutosAtivos("coalesce(QTD_ATUAL, 0) < coalesce(QTD_MIN, 0)"));
        if (abaixo > 0)
            Add("ESTOQUE", TNivelNotificacao::nvInfo, QStringLiteral("%1 produto(s) abaixo do estoque mínimo").arg(abaixo),
                "Hora de repor antes de faltar na gôndola." +
                    (negativos > 0 ? QStringLiteral(" %1 deste total está com saldo negativo.").arg(negativos)
                                   : QString()),
                "Estoque mínimo", "MnEstoqueMinimo");
    }

    void Backup() {
        const QString pasta = QDir(Ou(g_fontes.pastaDoPrograma, PastaDoPrograma::Caminho())).filePath("backup");
        const QString titulo = QStringLiteral("Nenhum backup foi feito ainda");
        const QString acao = QStringLiteral("Fazer backup"), menu = QStringLiteral("MnBackup");
        if (!QFileInfo(pasta).isDir()) {
            Add("BACKUP", TNivelNotificacao::nvAviso, titulo,
                "A pasta de backup nem existe. Um disco que falhar leva a loja junto.", acao, menu);
            return;
        }
        const QFileInfoList copias = QDir(pasta).entryInfoList({QStringLiteral("*.fbk")}, QDir::Files, QDir::Time);
        if (copias.isEmpty()) {
            Add("BACKUP", TNivelNotificacao::nvAviso, titulo,
                "A pasta de backup está vazia. Um disco que falhar leva a loja junto.", acao, menu);
            return;
        }
        const QDate ultima = copias.first().lastModified().date();
        const int dias = static_cast<int>(ultima.daysTo(Hoje()));
        if (dias > 6)
            Add("BACKUP", TNivelNotificacao::nvAviso, QStringLiteral("Backup atrasado há %1 dias").arg(dias),
                "O último foi em " + Data(ultima) + ".", acao, menu);
    }

    void Novidades() {
        const int n = TMenuNovidades::TotalNovas();
        const QString versao = TMenuNovidades::VersaoInstalada();
        if (n == 1)
            Add("NOVIDADES", TNivelNotificacao::nvSucesso, "1 novidade na versão " + versao,
                "Está marcada com NOVO no menu. Veja o que ela faz e abra daqui mesmo.", "Ver a novidade",
                "MnNovidadesVersao");
        else if (n > 1)
            Add("NOVIDADES", TNivelNotificacao::nvSucesso, QString::number(n) + " novidades na versão " + versao,
                "Estão marcadas com NOVO no menu, cada uma na categoria dela. Veja o que fazem e abra daqui mesmo.",
                "Ver as novidades", "MnNovidadesVersao");
    }

    TCentralNotificacoes* m_c = nullptr;
    const TLeiturasNotificacoes* m_lidas = nullptr;
    TConexao* m_conexao = nullptr;
    int m_empresa = 0;
    TLeiturasNotificacoes* m_anotar = nullptr;
};

// ---- The centre --------------------------------------------------------

TCentralNotificacoes& TCentralNotificacoes::Instancia() {
    if (!g_central) g_central = std::make_unique<TCentralNotificacoes>();
    return *g_central;
}

void TCentralNotificacoes::Liberar() { g_central.reset(); }
void TCentralNotificacoes::DefinirFontes(TFontesNotificacoes fontes) { g_fontes = std::move(fontes); }
const TFontesNotificacoes& TCentralNotificacoes::Fontes() { return g_fontes; }

namespace {
struct TFonteRegistrada {
    TItemCatalogo Item;
    TCentralNotificacoes::TAvaliarFonte Avaliar;
};
QList<TFonteRegistrada>& FontesRegistradas() {
    static QList<TFonteRegistrada> fontes;
    return fontes;
}
}

void TCentralNotificacoes::RegistrarFonte(const QString& aId, const QString& aDescricao, TAvaliarFonte aAvaliar) {
    RemoverFonte(aId);
    FontesRegistradas().append({{aId, aDescricao}, std::move(aAvaliar)});
}

void TCentralNotificacoes::RemoverFonte(const QString& aId) {
    FontesRegistradas().removeIf([&](const TFonteRegistrada& f) { return f.Item.Id.compare(aId, Qt::CaseInsensitive) == 0; });
}

QList<TItemCatalogo> TCentralNotificacoes::Catalogo() {
    QList<TItemCatalogo> catalogo = CatalogoProprio();
    for (const TFonteRegistrada& f : FontesRegistradas()) catalogo << f.Item;
    return catalogo;
}

QList<TItemCatalogo> TCentralNotificacoes::CatalogoProprio() {
    return {
        {"CERT_VENCIDO", "Certificado digital vencido ou vencendo"},
        {"NFCE_CONTINGENCIA", "NFC-e em contingência aguardando transmissão"},
        {"NFE_CONTINGENCIA", "NF-e em contingência aguardando transmissão"},
        {"NFE_NUMERO", "NF-e sem resposta: número a inutilizar ou cancelar"},
        {"CTE_CONTINGENCIA", "CT-e em contingência aguardando transmissão"},
        {"CTE_NUMERO", "CT-e sem resposta: número a cancelar"},
        {"MDFE_CONTINGENCIA", "MDF-e em contingência aguardando transmissão"},
        {"MDFE_NUMERO", "MDF-e sem resposta: número a cancelar"},
        {"DOC_REJEITADO", "NFC-e rejeitada sem tratamento"},
        {"NFE_ABERTA", "NF-e digitada e nunca transmitida"},
        {"MDFE_ABERTO", "MDF-e transmitido sem encerramento"},
        {"MIGRACAO", "Migração de banco pendente ou com erro"},
        {"ATUALIZACAO", "Nova versão do sistema disponível"},
        {"IBPT", "Tabela IBPT ausente ou vencida (Lei 12.741)"},
        {"ZAP_FALHA", "Mensagem do Falador que não foi entregue"},
        {"CRECEBER", "Contas a receber vencidas"},
        {"CPAGAR", "Contas a pagar vencidas ou vencendo hoje"},
        {"ORCAMENTO", "Orçamentos prestes a expirar"},
        {"OS_ATRASADA", "O.S. com prazo de entrega estourado"},
        {"OS_RECORRENCIA", "O.S. geradas por contrato de recorrência"},
        {"PRODUTO_SEM_NCM", "Produto ativo sem NCM (bloqueia emissão)"},
        {"ESTOQUE", "Estoque negativo ou abaixo do mínimo"},
        {"BACKUP", "Backup do banco atrasado"},
        {"NOVIDADES", "Recursos que estrearam na versão instalada"},
    };
}

TLeiturasNotificacoes TCentralNotificacoes::LerAntes(TConexao& conexao, int empresa) {
    TLeiturasNotificacoes lidas;
    TAvaliacao(conexao, empresa, lidas).Rodar();
    return lidas;
}

void TCentralNotificacoes::Avaliar(const TLeiturasNotificacoes* lidas) {
    if (FAvaliando) return;
    FAvaliando = true;
    ++FAvaliacoes;
    const QDateTime inicio = LogInicio(kArea, QStringLiteral("avaliar"));
    FLista.clear();
    FConfigCarregada = false;
    CarregarConfig();
    TAvaliacao(*this, lidas).Rodar();
    // The subsystems' own sources; each fails alone.
    const QList<TFonteRegistrada> fontes = FontesRegistradas();
    for (const TFonteRegistrada& f : fontes) {
        try {
            if (f.Avaliar) f.Avaliar(*this);
        } catch (const std::exception& e) {
            LogErro(kArea, QStringLiteral("fonte ") + f.Item.Id, Msg(e));
        }
    }
    std::stable_sort(FLista.begin(), FLista.end(), [](const auto& a, const auto& b) {
        if (a->Nivel != b->Nivel) return a->Nivel > b->Nivel;
        return a->Quando > b->Quando;
    });
    LogFim(kArea, QStringLiteral("avaliar"), QString::number(Total()) + " notificacao(oes)", inicio);
    FAvaliando = false;
    Anunciar();
}

int TCentralNotificacoes::TotalNaoLidas() const {
    return static_cast<int>(std::count_if(FLista.begin(), FLista.end(), [](const auto& n) { return !n->Lida; }));
}

TNivelNotificacao TCentralNotificacoes::NivelMaximo() const {
    TNivelNotificacao m = TNivelNotificacao::nvSucesso;
    for (const auto& n : FLista) m = std::max(m, n->Nivel);
    return m;
}

void TCentralNotificacoes::MarcarTodasLidas() {
    for (auto& n : FLista) n->Lida = true;
}

void TCentralNotificacoes::Remover(const QString& aId) {
    const QString id = Chave(aId);
    std::erase_if(FLista, [&](const auto& n) { return n->Id == id; });
    Anunciar();
}

bool TCentralNotificacoes::Publicar(const QString& aId, TNivelNotificacao aNivel, const QString& aTitulo,
                                    const QString& aDetalhe, const QString& aTextoAcao, const QString& aAcaoMenu,
                                    bool aFixa) {
    if (!Habilitada(aId)) return false;
    Remover(aId);
    FLista.insert(FLista.begin(),
                  std::make_unique<TNotificacao>(aId, aNivel, aTitulo, aDetalhe, aTextoAcao, aAcaoMenu, aFixa));
    Anunciar();
    return true;
}

void TCentralNotificacoes::Acrescentar(const QString& aId, TNivelNotificacao aNivel, const QString& aTitulo,
                                       const QString& aDetalhe, const QString& aTextoAcao, const QString& aAcaoMenu,
                                       bool aFixa) {
    FLista.push_back(std::make_unique<TNotificacao>(aId, aNivel, aTitulo, aDetalhe, aTextoAcao, aAcaoMenu, aFixa));
}

void TCentralNotificacoes::CarregarConfig() {
    if (FConfigCarregada) return;
    FDesligadas.clear();
    FSilencio.clear();
    FConfigCarregada = true;
    try {
        TConsulta q(Conexao(), "select ID, ATIVO, SILENCIAR_ATE from NOTIFICACAO_CONFIG where FK_EMPRESA = :EMP");
        q.Param(QStringLiteral("EMP")).ComoInteiro(Empresa());
        q.Abrir();
        for (q.Primeiro(); !q.Eof(); q.Proximo()) {
            const QString id = Chave(q.Campo(0).ComoTexto());
            if (q.Campo(1).ComoTexto().trimmed().compare("N", Qt::CaseInsensitive) == 0) FDesligadas.insert(id);
            if (!q.Campo(2).EhNulo()) FSilencio.insert(id, q.Campo(2).ComoData());
        }
    } catch (const std::exception& e) {
        LogAviso(kArea, QStringLiteral("config indisponivel"), Msg(e));
    }
}

bool TCentralNotificacoes::LigadaNaEmpresa(const QString& aId) {
    CarregarConfig();
    return !FDesligadas.contains(Chave(aId));
}

bool TCentralNotificacoes::SilenciadaAte(const QString& aId, QDate& oAte) {
    CarregarConfig();
    oAte = FSilencio.value(Chave(aId));
    return oAte.isValid() && Hoje() < oAte;
}

bool TCentralNotificacoes::Habilitada(const QString& aId) {
    QDate ate;
    return LigadaNaEmpresa(aId) && !SilenciadaAte(aId, ate);
}

void TCentralNotificacoes::DefinirHabilitada(const QString& aId, bool aValor) {
    const QString id = Chave(aId);
    try {
        Gravar("update or insert into NOTIFICACAO_CONFIG (FK_EMPRESA, ID, ATIVO, SILENCIAR_ATE) "
               "values (:EMP, :ID, :AT, null) matching (FK_EMPRESA, ID)",
               id, [&](TConsulta& q) { q.Param(QStringLiteral("AT")).ComoTexto(aValor ? "S" : "N"); });
    } catch (const std::exception& e) {
        LogErro(kArea, "gravar config " + id, Msg(e));
        return;
    }
    CarregarConfig();
    FSilencio.remove(id);
    if (aValor) FDesligadas.remove(id);
    else FDesligadas.insert(id);
}

void TCentralNotificacoes::SilenciarAte(const QString& aId, int aDias) {
    const QString id = Chave(aId);
    const QDate ate = Hoje().addDays(std::max(aDias, 1));
    try {
        Gravar("update or insert into NOTIFICACAO_CONFIG (FK_EMPRESA, ID, ATIVO, SILENCIAR_ATE) "
               "values (:EMP, :ID, 'S', :ATE) matching (FK_EMPRESA, ID)",
               id, [&](TConsulta& q) { q.Param(QStringLiteral("ATE")).ComoData(ate); });
    } catch (const std::exception& e) {
        LogErro(kArea, "silenciar " + id, Msg(e));
        return;
    }
    CarregarConfig();
    FSilencio.insert(id, ate);
    Remover(id);
}

void TCentralNotificacoes::ReativarAgora(const QString& aId) {
    const QString id = Chave(aId);
    try {
        Gravar("update NOTIFICACAO_CONFIG set SILENCIAR_ATE = null where FK_EMPRESA = :EMP and ID = :ID", id);
    } catch (const std::exception& e) {
        LogErro(kArea, "reativar " + id, Msg(e));
        return;
    }
    FSilencio.remove(id);
}

void TCentralNotificacoes::Anunciar() {
    if (!AoMudar) return;
    try {
        AoMudar(*this);
    } catch (const std::exception& e) {
        LogErro(kArea, QStringLiteral("aviso de mudanca"), Msg(e));
    }
}

QString TCentralNotificacoes::TextoDoContador(int naoLidas) {
    return naoLidas >= 100 ? QStringLiteral("99+") : QString::number(naoLidas);
}

QString TCentralNotificacoes::Resumo() const {
    if (FLista.empty()) return QStringLiteral("Nada pendente");
    const int n = Total(), nl = TotalNaoLidas();
    QString r = n == 1 ? QStringLiteral("1 aviso") : QStringLiteral("%1 avisos").arg(n);
    if (nl == 0) r += QStringLiteral(", todos vistos");
    else if (nl == 1) r += QStringLiteral(", 1 não lido");
    else r += QStringLiteral(", %1 não lidos").arg(nl);
    return r;
}
