#pragma once
// Screen permissions: filling in the missing (user, screen) rows, recording
// which form belongs to a screen and loading the logged user's button rights.
#include <QString>
#include <QStringList>
#include <exception>
#include <functional>

class TDados;

// Screens whose power reaches past ordinary work (running SQL scripts,
// compacting the database, managing users and their permissions, the
// configuration centre and its pages, the software-house options): a new row
// grants them only to supervisors.
const QStringList& TelasSoDeSupervisor();
bool TelaSoDeSupervisor(const QString& tela);

// Inserts every missing permission row; raises only on errors other than write conflicts.
void AjustaPermissoes(TDados& dados);
// Records aform as the form of the screen named aMenu, then opens
// qryPermissoesBotao on the logged user's rights for that form.
void Habilitacoes(TDados& dados, const QString& aMenu, const QString& aform);
// After Habilitacoes: whether the logged user's row grants the button right
// `coluna` (INCLUIR, EDITAR, EXCLUIR, VISUALIZAR...); no row grants nothing.
bool PodeNoBotao(TDados& dados, const char* coluna);
// "update telas set grupo=:grupo where tela=:tela"; errors are rolled back and ignored.
void UpdateTela(TDados& dados, const QString& aform);
// Kept for callers of the menu; it does nothing.
void Permissoes_NavBar(TDados& dados);
// A database error of the kind record locked or unique key violated.
bool EhConflitoDeGravacao(const std::exception& erro);

// How AjustaPermissoes waits between attempts (tests replace it; milliseconds).
std::function<void(int ms)>& EsperaEntreTentativas();
