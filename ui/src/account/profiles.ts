// Records that travel only between the program and the server.
export type { UserProfile } from '../workspace';

export interface WorkspaceSeat {
  idx: number;
  user_id?: unknown;
  nick_name?: string;
  email?: string;
  is_my_seat: number;
  is_owner: number;
}

export interface AccountProfile {
  email: string;
  nick_name?: string;
  enable_invite?: boolean;
  workspace: Record<string, WorkspaceSeat[]>;
}

export interface CommitResult {
  success: boolean;
  [member: string]: unknown;
}
