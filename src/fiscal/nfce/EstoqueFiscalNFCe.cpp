/*
 * Keeps the fiscal stock and the note's mark in step. Mover turns the mark with a conditional
 * UPDATE and moves the stock only if that write changed a row, both inside one GravarAtomico.
 * MarcarSaidaDoEstoqueFiscal only sets the mark and moves nothing.
 */
#include "fiscal/nfce/EstoqueFiscalNFCe.h"

#include "catalog/DMEstoque.h"
#include "core/data/Dados.h"
#include "platform/db/Consulta.h"

namespace {
// Turns the mark from `de` to `para`; true when this write turned it (two
// terminals at once: only one of them does).
bool VirarMarca(TDados& d, int nota, const char* de, const char* para, bool soComEstoqueFiscal) {
    // A null mark counts as 'N', so a note never marked can go out but cannot come back in.
    TConsulta q(d.Conexao,
                QStringLiteral("UPDATE NFCE_MASTER SET ESTOQUE_FISCAL_SAIU = :PARA WHERE CODIGO = :C AND "
                               "COALESCE(ESTOQUE_FISCAL_SAIU, 'N') = :DE") +
                    (soComEstoqueFiscal ? QStringLiteral(" AND EXISTS (SELECT 1 FROM EMPRESA E WHERE E.CODIGO = "
                                                         "NFCE_MASTER.FKEMPRESA AND E.EXIBE_ESTOQUE_FISCAL = 'S')")
                                        : QString()));
    q.Param("PARA").ComoTexto(QString::fromLatin1(para));
    q.Param("C").ComoInteiro(nota);
    q.Param("DE").ComoTexto(QString::fromLatin1(de));
    q.Executar();
    return q.RegistrosAfetados() > 0;
}

bool Mover(TDados& d, int nota, const char* de, const char* para, const char* movimento, bool soComEstoqueFiscal) {
    bool moveu = false;
    d.GravarAtomico(QStringLiteral("estoque fiscal da NFC-e"), [&] {
        // The mark turns first: a second terminal changes no row and skips the movement.
        moveu = VirarMarca(d, nota, de, para, soComEstoqueFiscal);
        if (moveu)
            TDMEstoque(d).AtualizaEstoqueFiscal(QStringLiteral("NFCE"), nota, QString::fromLatin1(movimento),
                                                QStringLiteral("S"), true);
    });
    return moveu;
}
}  // namespace

void MarcarSaidaDoEstoqueFiscal(TDados& d, int nota) {
    TConsulta q(d.Conexao, QStringLiteral("UPDATE NFCE_MASTER SET ESTOQUE_FISCAL_SAIU = 'S' WHERE CODIGO = :C"));
    q.Param("C").ComoInteiro(nota);
    q.Executar();
}

// The company's setting is not asked here, so items that went out return even if it has since
// changed.
bool DevolverAoEstoqueFiscal(TDados& d, int nota) { return Mover(d, nota, "S", "N", "E", false); }

bool BaixarDoEstoqueFiscal(TDados& d, int nota) { return Mover(d, nota, "N", "S", "S", true); }
