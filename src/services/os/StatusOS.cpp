// Order numbers, the order's history, the statuses of a type and the status
// machine that moves an order between situations.
#include "services/OSController.h"

#include "core/data/ExcecoesDados.h"
#include "core/log/Log.h"
#include "platform/db/ErroBanco.h"
#include "services/os/BancoOS.h"

#include <QRandomGenerator>
#include <QRegularExpression>
#include <QThread>
#include <optional>

using namespace BancoOS;

namespace {
// Picks out the single counter row of the order numbers. FKEMPRESA is 0, so all companies draw
// from one sequence. The insert in ProximoNumeroOS must write these same three values, or the row
// it creates would not be found.
const QString kContador = QStringLiteral("FKEMPRESA = 0 AND MODELO = 'OS' AND SERIE = '0'");

// Another computer took the counter at the same moment: worth another try.
bool EhDisputaDoContador(const std::exception& e) {
    // Besides a lock conflict, a refusal by a constraint counts as a dispute: two computers may
    // both find no counter row and both try to insert it.
    if (EhConflitoDeTrava(e)) return true;
    const auto* b = dynamic_cast<const EBancoDeDados*>(&e);
    return b && b->Tipo() == TTipoErroBanco::Restricao;
}

// Waits 10 to 49 milliseconds. The random part keeps two computers that collided from trying again
// at the same instant.
void EsperarUmPouco() { QThread::msleep(10 + QRandomGenerator::global()->bounded(40)); }

// The part of a status row the machine needs: the code to store and the description for messages
// and history.
struct TStatusOS {
    int codigo = 0;
    QString descricao;
};

// The status of the type that stands for a letter: the lowest ORDEM, then CODIGO.
std::optional<TStatusOS> StatusDoEspelho(TDados& d, int tipo, const QString& letra) {
    TConsulta q = Ler(d,
                      QStringLiteral("SELECT FIRST 1 CODIGO, DESCRICAO FROM OS_STATUS WHERE FK_OS_TIPO = :T AND "
                                     "SITUACAO_ESPELHO = :E AND COALESCE(ATIVO,'S') = 'S' ORDER BY ORDEM, CODIGO"),
                      {{"T", tipo}, {"E", letra}});
    // No active status for the letter is a gap in the type's setup, which the caller reports
    // through SemStatus.
    if (q.Vazia()) return std::nullopt;
    return TStatusOS{q.Campo(0).ComoInteiro(), q.Campo(1).ComoTexto().trimmed()};
}

QString SemStatus(const QString& letra) {
    return QStringLiteral("Tipo de OS sem status para a situacao \"") + letra +
           QStringLiteral("\". Revise em Configuracoes > Tipos de OS.");
}

// A situation as the rules read it: null or blank is an open order.
QString LetraDaSituacao(const QString& bruta) {
    // For example " f " becomes "F" and a blank text becomes "A", so later comparisons need no
    // trimming of their own.
    const QString s = bruta.trimmed().toUpper();
    return s.isEmpty() ? SituacaoOS::Aberta : s;
}

bool EhLetraDeSituacao(const QString& s) {
    // The length test is needed because contains alone would accept an empty text or a run such as
    // "OA".
    return s.size() == 1 && QStringLiteral("OAFCI").contains(s);
}

// The column a transition requires, when it is a real column of OS_MASTER;
// any other text is not tested.
QString ColunaObrigatoria(TDados& d, const QString& campo) {
    // A column name cannot be a bound parameter, so the caller pastes it into the SQL. For that
    // reason it must consist of capitals, digits and underscores and also exist in the catalogue
    // before it is returned.
    static const QRegularExpression so(QStringLiteral("^[0-9A-Z_]+$"));
    const QString c = campo.trimmed().toUpper();
    if (c.isEmpty() || !so.match(c).hasMatch()) return {};
    // The catalogue stores names padded with blanks, hence the TRIM on both columns.
    const bool existe = !Ler(d,
                             QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE TRIM(RDB$RELATION_NAME) = "
                                            "'OS_MASTER' AND TRIM(RDB$FIELD_NAME) = :C"),
                             {{"C", c}})
                             .Vazia();
    return existe ? c : QString();
}

// The text a failed write shows: a lock that did not come free in time is
// told in Portuguese, never in the engine's words.
QString TextoDaFalha(const std::exception& e) {
    if (EhConflitoDeTrava(e)) return EConflitoDeGravacao().Mensagem();
    return MensagemDaExcecao(e);
}
}  // namespace

// ---------------------------------------------------------------- numbering

int TOSController::ProximoNumeroOS(TDados& d) {
    // Works in a transaction of its own, apart from d.Transacao, so the counter row is released at
    // once and the number stays taken whatever becomes of the order. The loop has no limit in its
    // header; it ends by the return or by the throw in the catch.
    for (int tentativa = 1;; ++tentativa) {
        TTransacao tr(d.Conexao);
        try {
            tr.Iniciar();
            // Taking the larger of the counter and the highest order keeps the counter from
            // falling behind orders numbered by other means. A counter of 100 with a highest order
            // of 105 gives 106; a counter of 110 gives 111. The update and the reading are one
            // statement, so no other computer can get in between.
            TConsulta q(d.Conexao,
                        QStringLiteral("UPDATE CONTADOR_FISCAL SET ULTIMO_NUMERO = MAXVALUE(ULTIMO_NUMERO, (SELECT "
                                       "COALESCE(MAX(CODIGO),0) FROM OS_MASTER)) + 1 WHERE ") +
                            kContador + QStringLiteral(" RETURNING ULTIMO_NUMERO"),
                        &tr);
            q.Executar();
            // Zero means the update found no counter row, which the next step then creates.
            int numero = (q.Ativa() && !q.Vazia()) ? q.Campo(0).ComoInteiro() : 0;
            if (numero <= 0) {
                // The first number follows the highest existing order, or is 1 when the table is
                // empty, and is stored as already used.
                numero = InteiroDe(Valor(d, QStringLiteral("SELECT COALESCE(MAX(CODIGO),0) + 1 MX FROM OS_MASTER"), {}, 0, &tr));
                Executar(d,
                         QStringLiteral("INSERT INTO CONTADOR_FISCAL (FKEMPRESA, MODELO, SERIE, ULTIMO_NUMERO) VALUES "
                                        "(0, 'OS', '0', :N)"),
                         {{"N", numero}}, &tr);
            }
            if (numero <= 0) throw Excecao(QStringLiteral("ProximoNumeroOS: numero invalido (<=0)."));
            tr.Commit();
            return numero;
        } catch (const std::exception& e) {
            // The rollback comes before the wait, so that no lock is held while another computer
            // finishes.
            DesfazerEmSilencio(tr);
            // Only disputes are repeated, and the twelfth failed attempt is passed on to the
            // caller.
            if (!EhDisputaDoContador(e) || tentativa >= 12) throw;
            EsperarUmPouco();
        }
    }
}

// Gives back a number that was taken and not used. It returns true only if the counter really went
// down; on a failure it returns false and does not throw.
bool TOSController::DevolverNumeroOS(TDados& d, int aNumero) {
    if (aNumero <= 0) return false;
    for (int tentativa = 1;; ++tentativa) {
        TTransacao tr(d.Conexao);
        try {
            tr.Iniciar();
            // The conditions and the subtraction are one statement. With the counter at 120,
            // giving back an unused 120 leaves 119; if 121 has been taken meanwhile, or an order
            // 120 exists, no row changes and the number remains a gap.
            const int mudou = Executar(d,
                                       QStringLiteral("UPDATE CONTADOR_FISCAL SET ULTIMO_NUMERO = ULTIMO_NUMERO - 1 WHERE ") +
                                           kContador +
                                           QStringLiteral(" AND ULTIMO_NUMERO = :N AND NOT EXISTS (SELECT 1 FROM OS_MASTER M "
                                                          "WHERE M.CODIGO = :OS)"),
                                       {{"N", aNumero}, {"OS", aNumero}}, &tr);
            tr.Commit();
            return mudou == 1;
        } catch (const std::exception& e) {
            DesfazerEmSilencio(tr);
            // Three attempts are enough here, because a number that does not go back costs no more
            // than a gap. The failure is logged as a warning.
            if (EhDisputaDoContador(e) && tentativa < 3) {
                EsperarUmPouco();
                continue;
            }
            LogAviso(kAreaOS, QStringLiteral("Numero da O.S. em branco nao voltou ao contador"),
                     QStringLiteral("O.S. ") + QString::number(aNumero) + QStringLiteral(": ") + MensagemDaExcecao(e));
            return false;
        }
    }
}

// ---------------------------------------------------------------- history

void TOSController::GravarEvento(TDados& d, int aOS, const QString& aTipo, const QString& aDescricao,
                                 const QString& aStatusDe, const QString& aStatusPara) {
    // Without a valid order there is nothing to attach the event to, so the call ends silently.
    if (aOS <= 0) return;
    const int codigo = d.Numerador(QStringLiteral("OS_EVENTO"), QStringLiteral("CODIGO"), QStringLiteral("N"));
    // Runs within whatever transaction the caller has open, so an event disappears together with a
    // move that is rolled back. Overlong texts are shortened to fixed lengths.
    Executar(d,
             QStringLiteral("INSERT INTO OS_EVENTO (CODIGO, FK_OS, DATA_HORA, FK_USUARIO, TIPO, DESCRICAO, STATUS_DE, "
                            "STATUS_PARA) VALUES (:C, :OS, CURRENT_TIMESTAMP, :U, :T, :D, :SD, :SP)"),
             {{"C", codigo},
              {"OS", aOS},
              {"U", d.idUsuario},
              {"T", aTipo.left(20)},
              {"D", aDescricao.left(300)},
              {"SD", aStatusDe.left(40)},
              {"SP", aStatusPara.left(40)}});
}

// ---------------------------------------------------------------- statuses of a type

void TOSController::SemearStatusPadrao(TDados& d, int aTipo) {
    if (aTipo < 1) return;
    // Any status at all, even an inactive one, stops the seeding, so a second call adds no
    // duplicates and a customised list is left alone.
    if (InteiroDe(Valor(d, QStringLiteral("SELECT COUNT(*) FROM OS_STATUS WHERE FK_OS_TIPO = :T"), {{"T", aTipo}})) > 0)
        return;
    // Returns the new code, because the transitions below refer to statuses by code and so can
    // only be written after them.
    auto status = [&](const char* descricao, int ordem, const char* espelho) {
        const int c = d.Numerador(QStringLiteral("OS_STATUS"), QStringLiteral("CODIGO"), QStringLiteral("N"));
        Executar(d,
                 QStringLiteral("INSERT INTO OS_STATUS (CODIGO, FK_OS_TIPO, DESCRICAO, ORDEM, SITUACAO_ESPELHO, DE_SISTEMA, "
                                "ATIVO) VALUES (:C, :T, :D, :O, :E, 'S', 'S')"),
                 {{"C", c}, {"T", aTipo}, {"D", QLatin1String(descricao)}, {"O", ordem}, {"E", QLatin1String(espelho)}});
        return c;
    };
    // Effects 'B' and 'E' are passed on to MovimentarEstoqueOS when the order moves, while 'N'
    // asks for no movement. The empty CAMPO_OBRIGATORIO means that no column has to be filled in.
    auto transicao = [&](int de, int para, const char* supervisor, const char* efeito) {
        const int c = d.Numerador(QStringLiteral("OS_STATUS_TRANSICAO"), QStringLiteral("CODIGO"), QStringLiteral("N"));
        Executar(d,
                 QStringLiteral("INSERT INTO OS_STATUS_TRANSICAO (CODIGO, FK_OS_TIPO, FK_STATUS_DE, FK_STATUS_PARA, "
                                "EXIGE_SUPERVISOR, CAMPO_OBRIGATORIO, EFEITO_ESTOQUE) VALUES (:C, :T, :DE, :PARA, :S, '', :E)"),
                 {{"C", c}, {"T", aTipo}, {"DE", de}, {"PARA", para}, {"S", QLatin1String(supervisor)}, {"E", QLatin1String(efeito)}});
    };
    const int aberta = status("ABERTA", 1, "A");
    const int concluida = status("CONCLUIDA", 2, "F");
    const int cancelada = status("CANCELADA", 3, "C");
    const int faturada = status("FATURADA", 4, "I");
    // Only the pairs written here are allowed. Leaving CONCLUIDA for ABERTA or CANCELADA needs a
    // supervisor and has effect 'E'. No pair starts from CANCELADA or FATURADA, so with these
    // defaults an order cannot leave either of them.
    transicao(aberta, concluida, "N", "B");
    transicao(concluida, aberta, "S", "E");
    transicao(aberta, cancelada, "N", "N");
    transicao(concluida, cancelada, "S", "E");
    // The effect is 'N' although invoicing does concern stock: MudarStatusPorEspelho makes that
    // call itself when the destination is FATURADA.
    transicao(concluida, faturada, "N", "N");
    // ORDEM 0 places the quote before ABERTA even though it is inserted last.
    const int orcamento = status("ORCAMENTO", 0, "O");
    transicao(orcamento, aberta, "N", "N");
    transicao(orcamento, cancelada, "N", "N");
}

QString TOSController::EspelhoInicialDoTipo(TDados& d, int aTipo) {
    // A type that does not exist falls back to 'N' and therefore starts as an open order.
    const QString inicia = TextoDe(Valor(d, QStringLiteral("SELECT COALESCE(INICIA_ORCAMENTO,'N') FROM OS_TIPO WHERE CODIGO = :T"),
                                         {{"T", aTipo}}, QStringLiteral("N")));
    return inicia == QLatin1String("S") ? SituacaoOS::Orcamento : SituacaoOS::Aberta;
}

int TOSController::TipoOSPadraoDaEmpresa(TDados& d) {
    // The join keeps only an active type that exists; when the company's choice fails that test,
    // type 1 is used.
    const int tipo = InteiroDe(Valor(d,
                                     QStringLiteral("SELECT T.CODIGO FROM EMPRESA E JOIN OS_TIPO T ON T.CODIGO = "
                                                    "COALESCE(E.FK_OS_TIPO_PADRAO,1) WHERE E.CODIGO = :E AND "
                                                    "COALESCE(T.ATIVO,'S') = 'S'"),
                                     {{"E", d.idEmpresa}}, 1));
    return tipo > 0 ? tipo : 1;
}

// ---------------------------------------------------------------- status machine

TResultadoTransicaoOS TOSController::MudarStatusPorEspelho(TDados& d, int aOS, const QString& aEspelhoDestino,
                                                          bool aSupervisorAutorizado) {
    // Checks everything first and writes afterwards. Each refusal before the transaction returns
    // with a message and no change to the data; from there on, a failure rolls back and is also
    // told through the message, not thrown.
    TResultadoTransicaoOS r;
    const QString destino = aEspelhoDestino.trimmed().toUpper();
    if (!EhLetraDeSituacao(destino)) {
        r.Mensagem = QStringLiteral("Situacao de destino invalida: \"") + aEspelhoDestino.left(10) + QStringLiteral("\".");
        return r;
    }
    TConsulta os = Ler(d,
                       QStringLiteral("SELECT COALESCE(FK_OS_TIPO,1) TIPO, COALESCE(SITUACAO,'A') SIT, COALESCE(FK_STATUS,0) "
                                      "FKST FROM OS_MASTER WHERE CODIGO = :OS"),
                       {{"OS", aOS}});
    if (os.Vazia()) {
        r.Mensagem = QStringLiteral("OS nao encontrada!");
        return r;
    }
    const int tipo = os.Campo(0).ComoInteiro();
    const QString atual = LetraDaSituacao(os.Campo(1).ComoTexto());
    // Kept only to notice that FK_STATUS and SITUACAO disagree; the move itself starts from the
    // status that SITUACAO stands for.
    const int statusGuardado = os.Campo(2).ComoInteiro();
    // A type that is not found is treated as one that moves stock.
    const bool movimenta =
        TextoDe(Valor(d, QStringLiteral("SELECT COALESCE(MOVIMENTA_ESTOQUE,'S') MOV FROM OS_TIPO WHERE CODIGO = :T"),
                      {{"T", tipo}}, QStringLiteral("S"))) == QLatin1String("S");

    const std::optional<TStatusOS> de = StatusDoEspelho(d, tipo, atual);
    if (!de) {
        r.Mensagem = SemStatus(atual);
        return r;
    }
    const std::optional<TStatusOS> para = StatusDoEspelho(d, tipo, destino);
    if (!para) {
        r.Mensagem = SemStatus(destino);
        return r;
    }
    // Already there: this counts as success, with no write and no history event.
    if (de->codigo == para->codigo) {
        r.Sucesso = true;
        return r;
    }
    TConsulta t = Ler(d,
                      QStringLiteral("SELECT FIRST 1 COALESCE(EXIGE_SUPERVISOR,'N') SUP, COALESCE(CAMPO_OBRIGATORIO,'') CAMPO, "
                                     "COALESCE(EFEITO_ESTOQUE,'N') EFE FROM OS_STATUS_TRANSICAO WHERE FK_OS_TIPO = :T AND "
                                     "FK_STATUS_DE = :DE AND FK_STATUS_PARA = :PARA"),
                      {{"T", tipo}, {"DE", de->codigo}, {"PARA", para->codigo}});
    // A missing row is the refusal itself. With the default statuses, ABERTA to FATURADA has no
    // row, so the order must be concluded first.
    if (t.Vazia()) {
        r.Mensagem = QStringLiteral("Transicao de \"") + de->descricao + QStringLiteral("\" para \"") + para->descricao +
                     QStringLiteral("\" nao permitida para este Tipo de OS.");
        return r;
    }
    const QString efeito = t.Campo(2).ComoTexto().trimmed().toUpper();
    if (t.Campo(0).ComoTexto().trimmed().toUpper() == QLatin1String("S") && !aSupervisorAutorizado) {
        // The separate flag lets the caller tell this refusal from the others and call again with
        // the authorisation given.
        r.FaltouSupervisor = true;
        r.Mensagem = QStringLiteral("A transicao para \"") + para->descricao + QStringLiteral("\" exige autorizacao do supervisor.");
        return r;
    }
    const QString campo = ColunaObrigatoria(d, t.Campo(1).ComoTexto());
    // An empty name, which also stands for a text that is no column of the order, skips the test.
    if (!campo.isEmpty() &&
        Ler(d, QStringLiteral("SELECT CODIGO FROM OS_MASTER WHERE CODIGO = :OS AND ") + campo + QStringLiteral(" IS NOT NULL"),
            {{"OS", aOS}})
            .Vazia()) {
        r.Mensagem = QStringLiteral("Preencha o campo ") + campo + QStringLiteral(" da OS antes da transicao para \"") +
                     para->descricao + QStringLiteral("\".");
        return r;
    }
    // Only concluding demands the type's extra fields. A value made of blanks counts as missing,
    // and the message names the first missing field by ORDEM.
    if (destino == SituacaoOS::Concluida) {
        TConsulta falta = Ler(
            d,
            QStringLiteral("SELECT FIRST 1 COALESCE(NULLIF(TRIM(C.ROTULO),''), C.NOME) ROTULO FROM OS_TIPO_CAMPO C WHERE "
                           "C.FK_OS_TIPO = :T AND COALESCE(C.ATIVO,'S') = 'S' AND COALESCE(C.OBRIGATORIO,'N') = 'S' AND NOT "
                           "EXISTS(SELECT 1 FROM OS_CAMPO_VALOR V WHERE V.FK_OS = :OS AND V.FK_TIPO_OS_CAMPO = C.CODIGO AND "
                           "COALESCE(TRIM(V.VALOR),'') <> '') ORDER BY C.ORDEM, C.CODIGO"),
            {{"T", tipo}, {"OS", aOS}});
        if (!falta.Vazia()) {
            r.Mensagem = QStringLiteral("Preencha o campo \"") + falta.Campo(0).ComoTexto().trimmed() +
                         QStringLiteral("\" (aba Campos Extras da OS) antes de concluir!");
            return r;
        }
    }
    // These are the two moves that take back a commission. Going from concluded to invoiced leaves
    // it in place.
    const bool saiDeConcluida =
        atual == SituacaoOS::Concluida && (destino == SituacaoOS::Cancelada || destino == SituacaoOS::Aberta);
    // Tested before any write, since a commission already paid out cannot simply be deleted along
    // with the move.
    if (saiDeConcluida && ComissaoPagaDaOS(d, aOS)) {
        r.Mensagem = QStringLiteral("Esta OS tem comissao de tecnico ja paga no Contas a Pagar. Estorne a baixa da comissao "
                                    "antes de cancelar/reabrir a OS.");
        return r;
    }

    // The whole move is one write: situation, stock, approval, warranty,
    // commission and history commit or roll back together.
    d.Transacao.Iniciar();
    try {
        // The order row first: a second computer moving the same order waits
        // here, and finds it no longer in the situation it read.
        if (Executar(d,
                     QStringLiteral("UPDATE OS_MASTER SET SITUACAO = :E, FK_STATUS = :S WHERE CODIGO = :OS AND "
                                    "COALESCE(NULLIF(TRIM(SITUACAO),''),'A') = :ANT"),
                     {{"E", destino}, {"S", para->codigo}, {"OS", aOS}, {"ANT", atual}}) != 1)
            throw Excecao(QStringLiteral("a OS mudou de situacao em outro computador. Atualize a tela e tente de novo."));
        // Stock moves only after the order row has been updated, so a computer that lost the race
        // has already failed and does not move it a second time.
        if (movimenta && (efeito == QLatin1String("B") || efeito == QLatin1String("E"))) MovimentarEstoqueOS(d, aOS, efeito);
        // Invoicing asks for 'B' even if the transition does not. The test on efeito prevents a
        // second call when the line above has just made it.
        if (movimenta && destino == SituacaoOS::Faturada && efeito != QLatin1String("B"))
            MovimentarEstoqueOS(d, aOS, QStringLiteral("B"));
        // Turning a quote into an open order is its approval: the user and the moment are
        // recorded, and DATA_INICIO restarts today so the time spent as a quote is left out.
        if (atual == SituacaoOS::Orcamento && destino == SituacaoOS::Aberta) {
            Executar(d,
                     QStringLiteral("UPDATE OS_MASTER SET DATA_APROVACAO = CURRENT_DATE, HORA_APROVACAO = CURRENT_TIME, "
                                    "FK_USUARIO_APROVACAO = :U, DATA_INICIO = CURRENT_DATE WHERE CODIGO = :OS"),
                     {{"U", d.idUsuario}, {"OS", aOS}});
            GravarEvento(d, aOS, QStringLiteral("APROVACAO"), QStringLiteral("Orcamento aprovado"));
        }
        // If SITUACAO says 'F' while FK_STATUS still points to the status ABERTA, something
        // changed the letter alone. The history records the correction, as FK_STATUS has just been
        // overwritten. A stored status of 0 means none and is not reported.
        if (statusGuardado > 0 && statusGuardado != de->codigo)
            GravarEvento(d, aOS, QStringLiteral("AJUSTE"),
                         QStringLiteral("Status sincronizado com situacao alterada por fora (importacao legada)"));
        // The order takes the longest warranty among its lines: 30, 90 and null give 90. If no
        // line has one, the nullif stores null instead of 0.
        if (destino == SituacaoOS::Concluida) {
            Executar(d,
                     QStringLiteral("update OS_MASTER M set M.GARANTIA_DIAS = (select nullif(max(coalesce(D.GARANTIA_DIAS, 0)), "
                                    "0) from OS_DETALHE D where D.FK_OS_MASTER = M.CODIGO) where M.CODIGO = :OS"),
                     {{"OS", aOS}});
            // Has to follow the update above, whose GARANTIA_DIAS it reads. With 90 days the
            // warranty ends 90 days from today; with none, any earlier end date is cleared.
            Executar(d,
                     QStringLiteral("update OS_MASTER set GARANTIA_FIM = case when coalesce(GARANTIA_DIAS, 0) > 0 then "
                                    "current_date + GARANTIA_DIAS else null end where CODIGO = :OS"),
                     {{"OS", aOS}});
        } else if (destino == SituacaoOS::Aberta) {
            // An open order has no running warranty. Only the end date is removed, and the next
            // conclusion works out both values again.
            Executar(d, QStringLiteral("update OS_MASTER set GARANTIA_FIM = null where CODIGO = :OS"), {{"OS", aOS}});
        }
        GravarEvento(d, aOS, QStringLiteral("STATUS"), QStringLiteral("Transicao de status"), de->descricao, para->descricao);
        // The commission belongs to the move: a payable that cannot be
        // written undoes the conclusion instead of vanishing after it.
        if (destino == SituacaoOS::Concluida) EscreverComissaoOS(d, aOS);
        // Undoes what EscreverComissaoOS wrote when the order was concluded; the check before the
        // transaction has already refused orders whose commission was paid.
        if (saiDeConcluida) ApagarComissaoAbertaOS(d, aOS);
        d.Transacao.Commit();
        // Set after the commit, so a commit that fails is not reported as a success.
        r.Sucesso = true;
    } catch (const std::exception& e) {
        // The rollback comes before the message is built, so the order is back in its previous
        // situation when the caller shows the text.
        DesfazerNivel(d.Transacao);
        r.Mensagem = QStringLiteral("Falha na transicao de status: ") + TextoDaFalha(e);
    }
    return r;
}
